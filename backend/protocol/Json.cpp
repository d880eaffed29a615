/*
 * Converts the backend's data types to and from their JSON wire form: values, documents, queries,
 * writes, commit results and errors. The strict readers check shape and type as they descend,
 * carrying a path such as "commit.writes[2].fields.age" in `where`, so that a refusal names the
 * exact spot; they refuse by throwing an InvalidArgument Error. The writers walk the same
 * structures the other way, and name tables shared by both directions keep the spellings equal.
 * Times go through a hand-written RFC 3339 parser and formatter built on whole-day arithmetic.
 * Nothing mutable is shared between calls.
 */
#include "backend/protocol/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include <fmt/format.h>

namespace backend {

namespace {

using nlohmann::json;

// Being [[noreturn]], this lets value-returning readers end in a call to it without a return
// statement after it.
[[noreturn]] void Invalid(std::string_view where, std::string_view what) {
  throw Error(Error::Code::InvalidArgument, fmt::format("{}: {}", where, what));
}

// Paths grow one step per level: Member("commit", "writes") gives "commit.writes", Item of that
// with 2 gives "commit.writes[2]", and the next Member appends ".fields".
std::string Member(std::string_view where, std::string_view name) {
  return fmt::format("{}.{}", where, name);
}

std::string Item(std::string_view where, std::size_t index) {
  return fmt::format("{}[{}]", where, index);
}

const char* TypeName(const json& value) {
  return value.type_name();
}

// A short, printable form of `value` for a message.
std::string Shown(const json& value) {
  constexpr std::size_t kMaxShown = 120;
  // The `replace` handler matters: with the default one, dump() throws on invalid UTF-8, and the
  // caller's own message would be lost to a different exception.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kMaxShown)
    text = text.substr(0, kMaxShown) + "…";
  return text;
}

// Returns its argument so that a check can be used inside an expression; the reference is to the
// caller's JSON, so that must outlive the result.
const json& ExpectObject(const json& value, std::string_view where) {
  if (!value.is_object())
    Invalid(where, fmt::format("must be an object, not {}", TypeName(value)));
  return value;
}

const json& ExpectArray(const json& value, std::string_view where) {
  if (!value.is_array())
    Invalid(where, fmt::format("must be an array, not {}", TypeName(value)));
  return value;
}

// Refuses members other than `known`, so a misspelt member is an error rather than ignored.
void ExpectOnly(const json& object, std::initializer_list<std::string_view> known,
                std::string_view where) {
  for (const auto& [name, value] : object.items()) {
    bool isKnown = false;
    for (std::string_view candidate : known)
      isKnown = isKnown || name == candidate;
    if (!isKnown)
      Invalid(where, fmt::format("unknown member \"{}\"", name));
  }
}

// Returns nullptr only for an absent member; one that is present with the value null is still
// found. The pointer leads into `object` and is good only while that is alive and unchanged.
const json* Find(const json& object, std::string_view name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Tests presence alone, so a null member passes here and is left to the reader of its type to
// refuse.
const json& Require(const json& object, std::string_view name, std::string_view where) {
  const json* member = Find(object, name);
  if (!member)
    Invalid(where, fmt::format("missing member \"{}\"", name));
  return *member;
}

std::string ReadString(const json& value, std::string_view where) {
  if (!value.is_string())
    Invalid(where, fmt::format("must be a string, not {}", TypeName(value)));
  return value.get<std::string>();
}

// The two paths differ on purpose: a missing member is reported against the enclosing object, a
// wrong type against the member itself.
std::string RequireString(const json& object, std::string_view name, std::string_view where) {
  return ReadString(Require(object, name, where), Member(where, name));
}

// An absent member and an empty string give the same result, so callers cannot tell them apart. An
// explicit null is refused, as it is not a string.
std::string OptionalString(const json& object, std::string_view name, std::string_view where) {
  const json* member = Find(object, name);
  return member ? ReadString(*member, Member(where, name)) : std::string();
}

// A decimal int64 written as a string: an optional '-' and digits, nothing else.
std::int64_t ParseInt64(std::string_view text, std::string_view where) {
  std::int64_t number = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // A lone "-" needs its own test: the loop below starts after the sign and would find no
  // character to reject.
  bool digitsOnly = !text.empty() && text != "-";
  for (std::size_t i = text.starts_with('-') ? 1 : 0; i < text.size(); ++i)
    digitsOnly = digitsOnly && text[i] >= '0' && text[i] <= '9';
  constexpr std::size_t kMaxShown = 40;
  const std::string_view shown = text.substr(0, kMaxShown);
  if (!digitsOnly)
    Invalid(where, fmt::format("\"{}\" is not a decimal integer", shown));
  // With the characters already checked, what can still fail here is the range:
  // "9223372036854775807" is read, "9223372036854775808" is refused. Leading zeros are accepted,
  // so "007" gives 7.
  auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last)
    Invalid(where, fmt::format("\"{}\" is out of the 64-bit integer range", shown));
  return number;
}

// Integers travel as strings because many JSON readers hold numbers as doubles, which cannot tell
// 9007199254740993 from 9007199254740992. A bare JSON number is therefore refused here.
std::int64_t ReadInt64String(const json& value, std::string_view where) {
  return ParseInt64(ReadString(value, where), where);
}

// Doubles that JSON numbers cannot hold travel as these strings.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// JSON has no literal for NaN or the infinities, and the library would dump them as null, so they
// are replaced by strings that ReadDouble turns back.
json DoubleToJson(double number) {
  if (std::isnan(number))
    return kNaN;
  if (std::isinf(number))
    return number > 0 ? kInfinity : kMinusInfinity;
  return number;
}

// Takes JSON integers too, so 3 reads as 3.0. The special strings must match exactly: "nan" or
// "+Infinity" is refused, and so is a number written as a string, such as "1.5".
double ReadDouble(const json& value, std::string_view where) {
  if (value.is_number())
    return value.get<double>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == kNaN)
      return std::numeric_limits<double>::quiet_NaN();
    if (text == kInfinity)
      return std::numeric_limits<double>::infinity();
    if (text == kMinusInfinity)
      return -std::numeric_limits<double>::infinity();
  }
  Invalid(where, fmt::format("must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not {}",
                             Shown(value)));
}

// --- Civil dates (proleptic Gregorian, days since 1970-01-01) ---

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day at the end of the year, where it shifts
  // no later month. January and February thus belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // An era is 400 years, after which the Gregorian calendar repeats. Subtracting 399 from a
  // negative year makes the truncating division round down, so yearOfEra stays within 0 to 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // The fraction yields the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 is the day number of 1970-01-01 counted from 0000-03-01.
  // For that date: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097
  // + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// The inverse of DaysFromCivil, working from the same March-based years and 400-year eras. Day 0
// becomes 719468, which is era 4 and dayOfEra 135080, then yearOfEra 369, dayOfYear 306 and
// shiftedMonth 10: 1970-01-01.
CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters only on the era's final
  // day: for 146096 it gives 145999 / 365 = 399, where 146000 would give 400, a year outside the
  // era.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400;
  // January and February were counted in the March-based year before, so they get that year back.
  return {year + (month <= 2 ? 1 : 0), month, day};
}

// `month` must be 1 to 12, since it indexes the table unchecked. Of the century years only those
// divisible by 400 are leap: 2000 has a 29 February, 1900 does not.
unsigned DaysInMonth(std::int64_t year, unsigned month) {
  constexpr std::array<unsigned, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Division rounding down, where C++ rounds toward zero: FloorDiv(-1, 1000000) is -1, not 0. Times
// before 1970 need this to leave a remainder that is not negative. `b` must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Reads the fixed-width decimal field text[at, at + width), or -1 when it is not all digits.
int Digits(std::string_view text, std::size_t at, std::size_t width) {
  // Text that ends too early gives -1 like a wrong character does, so callers need no length check
  // of their own.
  if (at + width > text.size())
    return -1;
  int number = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

// Reads the fixed-width date and time by position, then the variable tail of fraction and offset.
// It keeps only a view, so the text must outlive the parser. Each failure throws InvalidArgument
// with the whole text quoted.
class TimestampParser {
 public:
  explicit TimestampParser(std::string_view text) : text_(text) {}

  Timestamp Parse() {
    const int year = Field(0, 4);
    Separator(4, '-');
    const int month = Field(5, 2);
    Separator(7, '-');
    const int day = Field(8, 2);
    if (text_.size() <= 10 || (text_[10] != 'T' && text_[10] != 't'))
      Fail("expected 'T' after the date");
    const int hour = Field(11, 2);
    Separator(13, ':');
    const int minute = Field(14, 2);
    Separator(16, ':');
    const int second = Field(17, 2);
    // The month is tested first because DaysInMonth would index outside its table for 0 or 13; the
    // short-circuit keeps it from being called then.
    if (month < 1 || month > 12 || day < 1 ||
        static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month)))
      Fail("no such date");
    // Second 60 is refused, so a leap second cannot be read.
    if (hour > 23 || minute > 59 || second > 59)
      Fail("no such time of day");

    // The date and time take characters 0 to 18. Fraction must run before Offset, as it moves `at`
    // past the digits to where the offset begins.
    std::size_t at = 19;
    const std::int64_t fraction = Fraction(at);
    const std::int64_t offsetSeconds = Offset(at);

    // The offset is how far local time is ahead of UTC, hence subtracted: 02:00:00+02:00 is
    // 00:00:00Z. Four-digit years keep the result in microseconds well inside 64 bits.
    const std::int64_t seconds =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
            kSecondsPerDay +
        hour * 3600 + minute * 60 + second - offsetSeconds;
    return Timestamp{seconds * kMicrosPerSecond + fraction};
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    throw Error(Error::Code::InvalidArgument,
                fmt::format("\"{}\" is not an RFC 3339 time: {}", text_, what));
  }

  int Field(std::size_t at, std::size_t width) const {
    const int number = Digits(text_, at, width);
    if (number < 0)
      Fail("expected digits");
    return number;
  }

  void Separator(std::size_t at, char expected) const {
    if (at >= text_.size() || text_[at] != expected)
      Fail(fmt::format("expected '{}'", expected));
  }

  // Up to nine fractional digits; those beyond microseconds are dropped.
  std::int64_t Fraction(std::size_t& at) const {
    if (at >= text_.size() || text_[at] != '.')
      return 0;
    ++at;
    std::size_t count = 0;
    std::int64_t micros = 0;
    while (at < text_.size() && text_[at] >= '0' && text_[at] <= '9') {
      if (count < 6)
        micros = micros * 10 + (text_[at] - '0');
      ++count;
      ++at;
    }
    if (count == 0 || count > 9)
      Fail("expected 1 to 9 fractional digits");
    // Scales a short fraction up to microseconds: ".5" has read 5 with count 1, and five more
    // factors of ten make 500000. With six or more digits the loop does nothing, so ".1234567"
    // stays 123456.
    for (std::size_t i = count; i < 6; ++i)
      micros *= 10;
    return micros;
  }

  // The offset is required and must end the text, so trailing characters are refused. Returns
  // seconds east of UTC: "+02:00" gives 7200, "-00:30" gives -1800.
  std::int64_t Offset(std::size_t at) const {
    if (at >= text_.size())
      Fail("missing the offset ('Z' or +HH:MM)");
    const char sign = text_[at];
    if ((sign == 'Z' || sign == 'z') && at + 1 == text_.size())
      return 0;
    // The length test comes before text_[at + 3] is read, so the index is within the text.
    if ((sign != '+' && sign != '-') || at + 6 != text_.size() || text_[at + 3] != ':')
      Fail("expected 'Z' or an offset +HH:MM at the end");
    const int hours = Field(at + 1, 2);
    const int minutes = Field(at + 4, 2);
    if (hours > 23 || minutes > 59)
      Fail("no such offset");
    const std::int64_t seconds = hours * 3600 + minutes * 60;
    return sign == '+' ? seconds : -seconds;
  }

  std::string_view text_;
};

// --- Values ---

Value ReadValue(const json& value, std::string_view where) {
  ExpectObject(value, where);
  // Exactly one member means the kind is unambiguous, and it makes begin() below valid to
  // dereference.
  if (value.size() != 1)
    Invalid(where, fmt::format("a value has exactly one member, not {}", value.size()));
  const auto member = value.begin();
  const std::string& kind = member.key();
  const json& content = member.value();
  const std::string at = Member(where, kind);
  if (kind == "nullValue") {
    if (!content.is_null())
      Invalid(at, "must be null");
    return std::monostate{};
  }
  if (kind == "booleanValue") {
    if (!content.is_boolean())
      Invalid(at, fmt::format("must be a boolean, not {}", TypeName(content)));
    return content.get<bool>();
  }
  if (kind == "integerValue")
    return ReadInt64String(content, at);
  if (kind == "doubleValue")
    return ReadDouble(content, at);
  if (kind == "stringValue")
    return ReadString(content, at);
  if (kind == "timestampValue") {
    // The time parser knows nothing of the path, so its error is caught and thrown again with the
    // path in front.
    try {
      return ParseRfc3339(ReadString(content, at));
    } catch (const Error& error) {
      Invalid(at, error.what());
    }
  }
  Invalid(where, fmt::format("unknown value kind \"{}\"", kind));
}

// Field names are free, so there is no ExpectOnly here; each name goes into the path instead. One
// bad field fails the whole map.
Fields ReadFields(const json& value, std::string_view where) {
  ExpectObject(value, where);
  Fields fields;
  for (const auto& [name, field] : value.items())
    fields.emplace(name, ReadValue(field, Member(where, name)));
  return fields;
}

// Absent "fields" reads as an empty map, but a present null is refused by ReadFields.
Fields OptionalFields(const json& object, std::string_view where) {
  const json* member = Find(object, "fields");
  return member ? ReadFields(*member, Member(where, "fields")) : Fields();
}

Timestamp ReadTimestamp(const json& value, std::string_view where) {
  try {
    return ParseRfc3339(ReadString(value, where));
  } catch (const Error& error) {
    Invalid(where, error.what());
  }
}

std::string VersionText(std::int64_t version) {
  return std::to_string(version);
}

// --- Queries ---

struct OpName {
  FilterOp op;
  std::string_view name;
};

// Serves both directions, so a new operator needs just one row here to be written and read alike.
constexpr OpName kOps[] = {
    {FilterOp::Equal, "=="},          {FilterOp::Less, "<"},
    {FilterOp::LessOrEqual, "<="},    {FilterOp::Greater, ">"},
    {FilterOp::GreaterOrEqual, ">="},
};

std::string_view OpToName(FilterOp op) {
  for (const OpName& row : kOps)
    if (row.op == op)
      return row.name;
  // Reached only by an operator without a row in kOps, which would then go out as equality; keep
  // the table in step with the enum.
  return "==";
}

FilterOp OpFromName(const std::string& name, std::string_view where) {
  for (const OpName& row : kOps)
    if (row.name == name)
      return row.op;
  Invalid(where, fmt::format("unknown operator \"{}\"", name));
}

Filter ReadFilter(const json& value, std::string_view where) {
  ExpectObject(value, where);
  ExpectOnly(value, {"field", "op", "value"}, where);
  Filter filter;
  filter.field = RequireString(value, "field", where);
  filter.op = OpFromName(RequireString(value, "op", where), Member(where, "op"));
  filter.value = ReadValue(Require(value, "value", where), Member(where, "value"));
  return filter;
}

OrderBy ReadOrderBy(const json& value, std::string_view where) {
  ExpectObject(value, where);
  ExpectOnly(value, {"field", "direction"}, where);
  OrderBy order;
  order.field = RequireString(value, "field", where);
  // An absent or empty direction leaves `descending` at its default; anything but "asc" or "desc"
  // is otherwise an error.
  const std::string direction = OptionalString(value, "direction", where);
  if (direction == "desc")
    order.descending = true;
  else if (!direction.empty() && direction != "asc")
    Invalid(Member(where, "direction"),
            fmt::format("must be \"asc\" or \"desc\", not \"{}\"", direction));
  return order;
}

int ReadLimit(const json& value, std::string_view where) {
  // A number written as 5.0 is a float to the library and is refused. Unsigned values beyond the
  // int64 range wrap to negative in get(), so 18446744073709551615 becomes -1 and the first
  // comparison catches it.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() > std::numeric_limits<int>::max())
    Invalid(where, fmt::format("must be a whole number from 0 to {}, not {}",
                               std::numeric_limits<int>::max(), Shown(value)));
  return static_cast<int>(value.get<std::int64_t>());
}

// --- Writes ---

struct KindName {
  WriteKind kind;
  std::string_view name;
};

constexpr KindName kKinds[] = {
    {WriteKind::Set, "set"},       {WriteKind::Merge, "merge"},   {WriteKind::Update, "update"},
    {WriteKind::Create, "create"}, {WriteKind::Delete, "delete"},
};

std::string_view KindToName(WriteKind kind) {
  for (const KindName& row : kKinds)
    if (row.kind == kind)
      return row.name;
  // As with operators, this is reached only by a kind that has no row in kKinds.
  return "merge";
}

WriteKind KindFromName(const std::string& name, std::string_view where) {
  for (const KindName& row : kKinds)
    if (row.name == name)
      return row.kind;
  Invalid(where, fmt::format("unknown write kind \"{}\"", name));
}

// Writes exactly one of the two members, as ReadTransform demands; any kind other than
// ServerTimestamp is written as an increment.
json TransformToJson(const FieldTransform& transform) {
  json out = {{"field", transform.field}};
  if (transform.kind == FieldTransform::Kind::ServerTimestamp)
    out["serverTimestamp"] = true;
  else
    out["increment"] = ValueToJson(transform.by);
  return out;
}

FieldTransform ReadTransform(const json& value, std::string_view where) {
  ExpectObject(value, where);
  ExpectOnly(value, {"field", "serverTimestamp", "increment"}, where);
  FieldTransform transform;
  transform.field = RequireString(value, "field", where);
  const json* serverTimestamp = Find(value, "serverTimestamp");
  const json* increment = Find(value, "increment");
  // The comparison is true when both members are present or both are absent, so one test refuses
  // both cases.
  if ((serverTimestamp != nullptr) == (increment != nullptr))
    Invalid(where, "a transform has exactly one of \"serverTimestamp\" and \"increment\"");
  if (serverTimestamp) {
    // `false` is refused rather than taken as "no transform", since the member's presence alone
    // selects the kind.
    if (*serverTimestamp != true)
      Invalid(Member(where, "serverTimestamp"), "must be true");
    transform.kind = FieldTransform::Kind::ServerTimestamp;
    return transform;
  }
  transform.kind = FieldTransform::Kind::Increment;
  transform.by = ReadValue(*increment, Member(where, "increment"));
  // ReadValue accepts any kind of value, but only the two numeric ones can be added to a field.
  if (!std::holds_alternative<std::int64_t>(transform.by) &&
      !std::holds_alternative<double>(transform.by))
    Invalid(Member(where, "increment"), "must be an integerValue or a doubleValue");
  return transform;
}

// The tests ask whether each optional is set, not what it holds, so `exists` = false and version 0
// are both written.
json PreconditionToJson(const Precondition& precondition) {
  json out = json::object();
  if (precondition.version)
    out["version"] = VersionText(*precondition.version);
  if (precondition.exists)
    out["exists"] = *precondition.exists;
  return out;
}

// Both members may be absent or present together; an unset optional means that condition was not
// given.
Precondition ReadPrecondition(const json& value, std::string_view where) {
  ExpectObject(value, where);
  ExpectOnly(value, {"version", "exists"}, where);
  Precondition precondition;
  if (const json* version = Find(value, "version")) {
    precondition.version = ReadInt64String(*version, Member(where, "version"));
    if (*precondition.version < 0)
      Invalid(Member(where, "version"), "must not be negative");
  }
  if (const json* exists = Find(value, "exists")) {
    if (!exists->is_boolean())
      Invalid(Member(where, "exists"), fmt::format("must be a boolean, not {}", TypeName(*exists)));
    precondition.exists = exists->get<bool>();
  }
  return precondition;
}

// "fields" is written even when empty, while transforms and the precondition are left out when
// there are none; ReadWrite accepts either form.
json WriteToJson(const Write& write) {
  json out = {{"kind", KindToName(write.kind)},
              {"collection", write.collection},
              {"id", write.id},
              {"fields", FieldsToJson(write.fields)}};
  if (!write.transforms.empty()) {
    json transforms = json::array();
    for (const FieldTransform& transform : write.transforms)
      transforms.push_back(TransformToJson(transform));
    out["transforms"] = std::move(transforms);
  }
  if (write.precondition.version || write.precondition.exists)
    out["precondition"] = PreconditionToJson(write.precondition);
  return out;
}

// Checks shape and types only. Whether the members suit the kind, such as fields on a delete, is
// not examined here.
Write ReadWrite(const json& value, std::string_view where) {
  ExpectObject(value, where);
  ExpectOnly(value, {"kind", "collection", "id", "fields", "transforms", "precondition"}, where);
  Write write;
  write.kind = KindFromName(RequireString(value, "kind", where), Member(where, "kind"));
  write.collection = RequireString(value, "collection", where);
  // A missing id is read as an empty string, not refused.
  write.id = OptionalString(value, "id", where);
  write.fields = OptionalFields(value, where);
  if (const json* transforms = Find(value, "transforms")) {
    const std::string at = Member(where, "transforms");
    ExpectArray(*transforms, at);
    for (std::size_t i = 0; i < transforms->size(); ++i)
      write.transforms.push_back(ReadTransform((*transforms)[i], Item(at, i)));
  }
  if (const json* precondition = Find(value, "precondition"))
    write.precondition = ReadPrecondition(*precondition, Member(where, "precondition"));
  return write;
}

WriteResult ReadWriteResult(const json& value, std::string_view where) {
  ExpectObject(value, where);
  ExpectOnly(value, {"id", "version"}, where);
  WriteResult result;
  result.id = RequireString(value, "id", where);
  result.version = ReadInt64String(Require(value, "version", where), Member(where, "version"));
  return result;
}

}  // namespace

// The output has UTC and six fractional digits, so ParseRfc3339 reads it back without loss for
// years 0000 to 9999. One microsecond before 1970 gives seconds -1, micros 999999, days -1 and
// secondOfDay 86399: "1969-12-31T23:59:59.999999Z".
std::string FormatRfc3339(Timestamp time) {
  const std::int64_t seconds = FloorDiv(time.micros, kMicrosPerSecond);
  const std::int64_t micros = time.micros - seconds * kMicrosPerSecond;
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
  const CivilDate date = CivilFromDays(days);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", date.year, date.month, date.day,
                     secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, micros);
}

Timestamp ParseRfc3339(std::string_view text) {
  return TimestampParser(text).Parse();
}

// Wraps the value in an object whose single member names its kind, so that integer 1, double 1 and
// string "1" stay distinct. std::visit needs an overload for each alternative of Value; the names
// must match those in ReadValue.
nlohmann::json ValueToJson(const Value& value) {
  struct Encoder {
    json operator()(std::monostate) const { return {{"nullValue", nullptr}}; }
    json operator()(bool flag) const { return {{"booleanValue", flag}}; }
    json operator()(std::int64_t number) const {
      return {{"integerValue", std::to_string(number)}};
    }
    json operator()(double number) const { return {{"doubleValue", DoubleToJson(number)}}; }
    json operator()(const std::string& text) const { return {{"stringValue", text}}; }
    json operator()(Timestamp time) const { return {{"timestampValue", FormatRfc3339(time)}}; }
  };
  return std::visit(Encoder{}, value);
}

Value ValueFromJson(const nlohmann::json& wire) {
  return ReadValue(wire, "value");
}

nlohmann::json FieldsToJson(const Fields& fields) {
  // Starts as an object because a default-constructed json is null: empty fields must come out as
  // {}, which ReadFields accepts, and not as null, which it refuses.
  json out = json::object();
  for (const auto& [name, value] : fields)
    out[name] = ValueToJson(value);
  return out;
}

Fields FieldsFromJson(const nlohmann::json& wire) {
  return ReadFields(wire, "fields");
}

nlohmann::json DocumentToJson(const Document& document) {
  return {{"collection", document.collection},
          {"id", document.id},
          {"fields", FieldsToJson(document.fields)},
          {"version", VersionText(document.version)},
          {"updateTime", FormatRfc3339(document.updateTime)}};
}

// Requires all five members and refuses others, so adding a member to DocumentToJson alone makes
// this reader reject the output.
Document DocumentFromJson(const nlohmann::json& wire) {
  constexpr std::string_view where = "document";
  ExpectObject(wire, where);
  ExpectOnly(wire, {"collection", "id", "fields", "version", "updateTime"}, where);
  Document document;
  document.collection = RequireString(wire, "collection", where);
  document.id = RequireString(wire, "id", where);
  document.fields = ReadFields(Require(wire, "fields", where), Member(where, "fields"));
  document.version = ReadInt64String(Require(wire, "version", where), Member(where, "version"));
  document.updateTime =
      ReadTimestamp(Require(wire, "updateTime", where), Member(where, "updateTime"));
  return document;
}

nlohmann::json QueryToJson(const Query& query) {
  json where = json::array();
  for (const Filter& filter : query.filters)
    where.push_back({{"field", filter.field},
                     {"op", OpToName(filter.op)},
                     {"value", ValueToJson(filter.value)}});
  json out = {{"collection", query.collection}, {"where", std::move(where)}};
  if (query.orderBy)
    out["orderBy"] = {{"field", query.orderBy->field},
                      {"direction", query.orderBy->descending ? "desc" : "asc"}};
  // Zero is expressed by leaving the member out; QueryFromJson then keeps the default of Query.
  if (query.limit != 0)
    out["limit"] = query.limit;
  return out;
}

Query QueryFromJson(const nlohmann::json& wire) {
  constexpr std::string_view where = "query";
  ExpectObject(wire, where);
  ExpectOnly(wire, {"collection", "where", "orderBy", "limit"}, where);
  Query query;
  query.collection = RequireString(wire, "collection", where);
  if (const json* filters = Find(wire, "where")) {
    const std::string at = Member(where, "where");
    ExpectArray(*filters, at);
    for (std::size_t i = 0; i < filters->size(); ++i)
      query.filters.push_back(ReadFilter((*filters)[i], Item(at, i)));
  }
  // An explicit null counts as no ordering. This leniency is for "orderBy" alone: null for "where"
  // or "limit" is an error.
  if (const json* order = Find(wire, "orderBy"); order && !order->is_null())
    query.orderBy = ReadOrderBy(*order, Member(where, "orderBy"));
  if (const json* limit = Find(wire, "limit"))
    query.limit = ReadLimit(*limit, Member(where, "limit"));
  return query;
}

nlohmann::json WritesToJson(const std::vector<Write>& writes) {
  json list = json::array();
  for (const Write& write : writes)
    list.push_back(WriteToJson(write));
  return {{"writes", std::move(list)}};
}

// Keeps the writes in wire order and is all or nothing: the first bad write throws, and its index
// appears in the path. An empty list is accepted.
std::vector<Write> WritesFromJson(const nlohmann::json& wire) {
  constexpr std::string_view where = "commit";
  ExpectObject(wire, where);
  ExpectOnly(wire, {"writes"}, where);
  const std::string at = Member(where, "writes");
  const auto& list = ExpectArray(Require(wire, "writes", where), at);
  std::vector<Write> writes;
  writes.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    writes.push_back(ReadWrite(list[i], Item(at, i)));
  return writes;
}

// Results are listed in the order of `result.writes` and carry no other link to their writes than
// id and position.
nlohmann::json CommitResultToJson(const CommitResult& result) {
  json writes = json::array();
  for (const WriteResult& write : result.writes)
    writes.push_back({{"id", write.id}, {"version", VersionText(write.version)}});
  return {{"commitTime", FormatRfc3339(result.commitTime)}, {"writeResults", std::move(writes)}};
}

CommitResult CommitResultFromJson(const nlohmann::json& wire) {
  constexpr std::string_view where = "commitResult";
  ExpectObject(wire, where);
  ExpectOnly(wire, {"commitTime", "writeResults"}, where);
  CommitResult result;
  result.commitTime =
      ReadTimestamp(Require(wire, "commitTime", where), Member(where, "commitTime"));
  const std::string at = Member(where, "writeResults");
  const auto& list = ExpectArray(Require(wire, "writeResults", where), at);
  for (std::size_t i = 0; i < list.size(); ++i)
    result.writes.push_back(ReadWriteResult(list[i], Item(at, i)));
  return result;
}

// "code" repeats the HTTP status in the body; the name in "status" is what ErrorFromJson uses to
// restore the error code.
nlohmann::json ErrorToJson(const Error& error) {
  return {{"error",
           {{"code", HttpStatus(error.code())},
            {"status", CodeName(error.code())},
            {"message", error.what()}}}};
}

// Returns the Error instead of throwing it, and tolerates odd shapes, since the reply may not come
// from ErrorToJson at all. The HTTP status serves only the fallback message.
Error ErrorFromJson(int status, const nlohmann::json& wire) {
  const json* error = wire.is_object() ? Find(wire, "error") : nullptr;
  const json* name = error && error->is_object() ? Find(*error, "status") : nullptr;
  // Without a readable status name there is no code to restore, so the result is Internal with the
  // start of the reply quoted. An HTML page or an "error" that is a plain string ends here.
  if (!name || !name->is_string())
    return Error(Error::Code::Internal,
                 fmt::format("HTTP {} with an unreadable error: {}", status, Shown(wire)));
  const json* message = Find(*error, "message");
  // A missing or non-string message does not spoil the code; the error then simply has an empty
  // text.
  return Error(CodeFromName(name->get<std::string>()),
               message && message->is_string() ? message->get<std::string>() : std::string());
}

}  // namespace backend
