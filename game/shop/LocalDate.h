// A moment of the device's local calendar (date and time of day, no time zone), with what the daily
// check needs of it: the day of the year, whole days between two moments, and the date as ISO 8601
// text ("2024-03-07"), which reads back the same whatever the regional settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0, minute = 0, second = 0;

  static LocalDate Now();  // the device's local time
  // "YYYY-MM-DD" of a real calendar day; nothing for any other text.
  static std::optional<LocalDate> FromIsoDate(std::string_view text);

  int DayOfYear() const;              // 1..366
  std::string IsoDate() const;        // "YYYY-MM-DD"
  int64_t SecondsSinceEpoch() const;  // as if the local clock were UTC: differences are what counts
  // Whole days from `earlier` to this moment, rounded toward zero.
  int64_t DaysSince(const LocalDate& earlier) const;
};
