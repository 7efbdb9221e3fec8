// Conversion and text form of LogParameter. Doubles print in their shortest round-trip form
// (1.5, 0.1, 1e+20), so the console shows exactly the value that is sent.
#include "game/analytics/LogParameter.h"

#include "engine/util/NumberText.h"

namespace Vantor::Scripts::Common::UserLogServer {
using engine::ShortestText;

// Both members switch on the stored kind and read just the value field that belongs to it, so the
// fields left at their defaults reach neither the service nor the console. The switches have no
// default branch: a kind outside the three falls past them to the last return of each function.
std::string LogTypeName(LogParameter::LogType type) {
  switch (type) {
    case LogParameter::LogType::Long:
      return "Long";
    case LogParameter::LogType::String:
      return "String";
    case LogParameter::LogType::Double:
      return "Double";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::optional<engine::AnalyticsParameter> LogParameter::GetFirebaseParameter() const {
  switch (_type) {
    case LogType::Long:
      return engine::AnalyticsParameter(_parameterName, _longValue);
    case LogType::String:
      return engine::AnalyticsParameter(_parameterName, _stringValue);
    case LogType::Double:
      return engine::AnalyticsParameter(_parameterName, _doubleValue);
  }
  return std::nullopt;
}

std::string LogParameter::ToString() const {
  std::string head = _parameterName + " " + LogTypeName(_type);
  switch (_type) {
    case LogType::Long:
      return head + " " + std::to_string(_longValue);
    case LogType::String:
      return head + " " + _stringValue;
    case LogType::Double:
      return head + " " + ShortestText(_doubleValue);
  }
  // A parameter named "a" whose kind was cast from 7 ends here as "a 7", since LogTypeName has
  // already put the number into the head.
  return head;
}

}  // namespace Vantor::Scripts::Common::UserLogServer
