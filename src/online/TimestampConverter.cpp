/*
 * Converts between microseconds since the Unix epoch and fixed-width date-time text. Format writes
 * UTC; Parse reads each field at a fixed position through Digits and Expect, then subtracts the
 * offset to get back to UTC. Read wraps Parse for the JSON codec.
 */
#include "online/TimestampConverter.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

namespace {

using namespace std::chrono;

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

[[noreturn]] void ThrowBadText(std::string_view text) {
  throw std::invalid_argument(fmt::format("日時の形式が違います: \"{}\"", text));
}

// The digits at text[at, at + count) as a number; throws for anything else.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Checked before the loop, which would otherwise read past the end of short text.
  if (at + count > text.size())
    ThrowBadText(text);
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      ThrowBadText(text);
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void Expect(std::string_view text, std::size_t at, char c) {
  if (at >= text.size() || text[at] != c)
    ThrowBadText(text);
}

}  // namespace

std::string TimestampConverter::Format(backend::Timestamp time) {
  sys_time<microseconds> instant{microseconds(time.micros)};
  // Rounds down rather than toward zero, so the clock part is never negative: -1 microsecond falls
  // on 1969-12-31 at 23:59:59.999999.
  sys_days day = floor<days>(instant);
  year_month_day date{day};
  hh_mm_ss<microseconds> clock{instant - day};
  // The literal 0 after the six microsecond digits supplies the seventh digit that Parse requires.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}0+00:00", int(date.year()),
                     unsigned(date.month()), unsigned(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

backend::Timestamp TimestampConverter::Parse(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss.fffffff then +hh:mm, -hh:mm or Z
  int y = Digits(text, 0, 4);
  Expect(text, 4, '-');
  int mo = Digits(text, 5, 2);
  Expect(text, 7, '-');
  int d = Digits(text, 8, 2);
  Expect(text, 10, 'T');
  int h = Digits(text, 11, 2);
  Expect(text, 13, ':');
  int mi = Digits(text, 14, 2);
  Expect(text, 16, ':');
  int s = Digits(text, 17, 2);
  Expect(text, 19, '.');
  int ticks = Digits(text, 20, 7);
  std::int64_t offsetMinutes = 0;
  // The exact lengths reject trailing characters: 27 up to the fraction, then 1 for Z or 6 for an
  // offset.
  if (text.size() == 28 && text[27] == 'Z') {
  } else if (text.size() == 33 && (text[27] == '+' || text[27] == '-')) {
    Expect(text, 30, ':');
    int oh = Digits(text, 28, 2);
    int om = Digits(text, 31, 2);
    if (oh > 14 || om > 59)
      ThrowBadText(text);
    // The sign covers hours and minutes together: "-05:30" gives -330.
    offsetMinutes = (text[27] == '-' ? -1 : 1) * (oh * 60 + om);
  } else {
    ThrowBadText(text);
  }
  year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // ok() rejects days the month lacks, such as 02-30; a leap second of 60 is refused too.
  if (!date.ok() || h > 23 || mi > 59 || s > 59)
    ThrowBadText(text);
  // Subtracting the offset gives UTC: 11:12 at +09:00 becomes 02:12. The LL factors keep the sum
  // in 64 bits. Ticks of 1234567 become 123456 microseconds, dropping the last digit.
  std::int64_t seconds = sys_days(date).time_since_epoch().count() * 86400LL + h * 3600LL +
                         mi * 60LL + s - offsetMinutes * 60;
  // A tick is 100 ns; the timestamp keeps whole microseconds.
  return {seconds * kMicrosPerSecond + ticks / 10};
}

backend::Timestamp TimestampConverter::Read(const JsonValue& json) {
  const auto* text = json.As<std::string>();
  if (text == nullptr)
    ThrowJsonTypeError("a date-time text", json);
  try {
    return Parse(*text);
  } catch (const std::invalid_argument&) {
    // Reported as a JSON type error, so badly formed text and a non-text value fail the same way.
    ThrowJsonTypeError("a date-time text", json);
  }
}
