// One typed analytics parameter of the game (text, 64-bit integer or double) and its conversion to the
// analytics service's own parameter object. Read-only once built.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/AnalyticsService.h"

namespace Vantor::Scripts::Common::UserLogServer {

class LogParameter {
 public:
  enum class LogType : int32_t { Long = 0, String = 1, Double = 2 };

  LogParameter(std::string parameterName, std::string value)
      : _parameterName(std::move(parameterName)), _stringValue(std::move(value)), _type(LogType::String) {}
  LogParameter(std::string parameterName, const char* value)
      : LogParameter(std::move(parameterName), std::string(value)) {}
  // Integers of callers widen to 64 bits, floats to double (one template each, so an int argument is
  // never ambiguous between the two).
  template <engine::IntegerValue T>
  LogParameter(std::string parameterName, T value)
      : _parameterName(std::move(parameterName)),
        _longValue(static_cast<int64_t>(value)),
        _type(LogType::Long) {}
  template <std::floating_point T>
  LogParameter(std::string parameterName, T value)
      : _parameterName(std::move(parameterName)),
        _doubleValue(static_cast<double>(value)),
        _type(LogType::Double) {}
  // A parameter of a given kind with empty values. A kind outside LogType (bad data, a newer client)
  // is kept as it is: it converts to no service parameter and prints without a value.
  LogParameter(std::string parameterName, LogType type)
      : _parameterName(std::move(parameterName)), _type(type) {}

  const std::string& ParameterName() const { return _parameterName; }
  const std::string& StringValue() const { return _stringValue; }
  int64_t LongValue() const { return _longValue; }
  double DoubleValue() const { return _doubleValue; }
  LogType Type() const { return _type; }

  // The service's parameter of the matching kind; nothing for a Type outside LogType.
  std::optional<engine::AnalyticsParameter> GetFirebaseParameter() const;
  // "name Type value", or "name Type" for a Type outside LogType (then the number of the kind).
  std::string ToString() const;

 private:
  std::string _parameterName;
  std::string _stringValue;
  int64_t _longValue = 0;
  double _doubleValue = 0.0;
  LogType _type;
};

// "Long", "String", "Double"; the kind's number as text for any other value.
std::string LogTypeName(LogParameter::LogType type);

}  // namespace Vantor::Scripts::Common::UserLogServer
