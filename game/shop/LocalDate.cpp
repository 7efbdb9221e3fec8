/*
 * Does calendar arithmetic by turning a date into a count of days since 1970-01-01. DayOfYear and
 * SecondsSinceEpoch both rest on DaysFromCivil, and DaysSince subtracts two such second counts.
 */
#include "game/shop/LocalDate.h"

#include <cstdio>
#include <ctime>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2024-03-07: era 5, yoe 24, doy 6, doe 8772, so 730485 + 8772 - 719468 = 19789.
  return era * 146097 + doe - 719468;
}

}  // namespace

LocalDate LocalDate::Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<LocalDate> LocalDate::FromIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](size_t from, size_t count) -> int {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  // A non-digit part is -1 and fails here. The month is tested before DaysInMonth uses it;
  // 2023-02-29 fails as 29 > 28.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  LocalDate out;
  out.year = y;
  out.month = m;
  out.day = d;
  return out;
}

int LocalDate::DayOfYear() const {
  // 2024-03-07 gives 19789 - 19723 + 1 = 67.
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

std::string LocalDate::IsoDate() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

int64_t LocalDate::SecondsSinceEpoch() const {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int64_t LocalDate::DaysSince(const LocalDate& earlier) const {
  return (SecondsSinceEpoch() - earlier.SecondsSinceEpoch()) / 86400;  // C++ division rounds toward zero
}
