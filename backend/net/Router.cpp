/*
 * Turns one HTTP call into a service call, and the result or failure into a JSON answer. Handle
 * runs Route, which splits the target into decoded segments, picks the route by area, segment
 * count and method, authenticates where the route needs it, parses the body and calls the service.
 * Helpers report trouble by throwing Error, and the catch in Handle makes an answer of it, so a
 * new route needs no error handling of its own. Apart from the service, the only state kept
 * between calls is the atomic shutdown flag.
 */
#include "backend/net/Router.h"

#include <cctype>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "backend/protocol/Json.h"
#include "backend/store/Store.h"

namespace backend::net {

namespace {

using nlohmann::json;

// Deeper JSON is refused before anything walks it (the data model is flat).
constexpr int kMaxJsonDepth = 64;

[[noreturn]] void Invalid(const std::string& message) {
  throw Error(Error::Code::InvalidArgument, message);
}

struct Target {
  std::string path;
  std::vector<std::string> segments;
  std::map<std::string, std::string, std::less<>> query;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Decodes %XX only; a plus sign stays a plus. "a%20b" gives 2 * 16 + 0 = 32, a space, while an
// escape cut short by the end, as in "a%2", is refused.
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0)
      Invalid("malformed percent escape in the path");
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Splits before decoding, so an encoded slash (%2F) stays inside its segment.
// "/v1/documents/users/u1?mode=merge" gives the segments v1, documents, users and u1, and the
// query entry mode = merge.
Target ParseTarget(std::string_view target) {
  Target parsed;
  const std::size_t question = target.find('?');
  parsed.path = std::string(target.substr(0, question));
  std::string_view path = parsed.path;
  if (!path.starts_with('/'))
    Invalid("the request target must be a path");
  path.remove_prefix(1);
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parsed.segments.push_back(PercentDecode(path.substr(0, slash)));
    // A trailing slash adds no segment, so "/v1/health/" has two like "/v1/health"; two slashes in
    // a row do add an empty one.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  if (question == std::string_view::npos)
    return parsed;
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // A name without '=' gets an empty value, a repeated name keeps its last value, and only the
    // first '=' splits: "a=b=c" stores "b=c" under "a".
    parsed.query[PercentDecode(pair.substr(0, equals))] =
        equals == std::string_view::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  return parsed;
}

json ParseBody(const std::string& body, bool required) {
  if (body.empty()) {
    if (required)
      Invalid("this call needs a JSON body");
    return json::object();
  }
  // Enforced while parsing, so the rest of a too deeply nested body is not read. The Error thrown
  // here is no parse_error and passes the catch below unchanged.
  const json::parser_callback_t depthLimit = [](int depth, json::parse_event_t, json&) {
    if (depth > kMaxJsonDepth)
      Invalid(fmt::format("the JSON body is nested deeper than {} levels", kMaxJsonDepth));
    return true;
  };
  try {
    json parsed = json::parse(body, depthLimit);
    if (!parsed.is_object())
      Invalid(fmt::format("the body must be a JSON object, not {}", parsed.type_name()));
    return parsed;
  } catch (const json::parse_error& error) {
    Invalid(fmt::format("malformed JSON body: {}", error.what()));
  }
}

void ExpectOnlyMember(const json& body, std::string_view name) {
  for (const auto& [member, value] : body.items())
    if (member != name)
      Invalid(fmt::format("unknown member \"{}\" in the body", member));
}

// ExpectOnlyMember lets an empty object through, hence the separate check that "fields" is there.
Fields FieldsBody(const std::string& body) {
  const json parsed = ParseBody(body, true);
  ExpectOnlyMember(parsed, "fields");
  const auto fields = parsed.find("fields");
  if (fields == parsed.end())
    Invalid("the body needs a \"fields\" member");
  return FieldsFromJson(*fields);
}

// The version goes out as decimal text, so a client that holds JSON numbers as doubles does not
// round it above 2^53.
json WriteResultJson(const WriteResult& result) {
  return {{"id", result.id}, {"version", std::to_string(result.version)}};
}

[[noreturn]] void NoRoute(const HttpCall& call, const Target& target) {
  throw Error(Error::Code::NotFound, fmt::format("no route {} {}", call.method, target.path));
}

// No mode means merge, but an empty one ("?mode=") is refused like any other unknown value.
WriteKind PatchKind(const Target& target) {
  const auto mode = target.query.find("mode");
  if (mode == target.query.end() || mode->second == "merge")
    return WriteKind::Merge;
  if (mode->second == "update")
    return WriteKind::Update;
  Invalid(fmt::format("mode must be \"merge\" or \"update\", not \"{}\"", mode->second));
}

}  // namespace

// Compares the target undecoded and without its query string, so "/v1/query?x=1" counts as a read.
// A spelling such as "/v1/query/" does not, although Route serves it.
bool IsRead(const HttpCall& call) {
  constexpr std::string_view kQuery = "/v1/query";
  const std::string_view target = call.target;
  return call.method == "GET" ||
         (call.method == "POST" && target.substr(0, target.find('?')) == kQuery);
}

HttpAnswer ErrorAnswer(const Error& error) {
  return {HttpStatus(error.code()), ErrorToJson(error), error.what()};
}

Caller Router::Authenticate(std::string_view authorization) {
  constexpr std::string_view kScheme = "bearer ";
  std::string scheme(authorization.substr(0, kScheme.size()));
  // The scheme matches in any case. The cast matters because tolower is undefined for a negative
  // char.
  for (char& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != kScheme)
    throw Error(Error::Code::Unauthenticated, "missing \"Authorization: Bearer\" token");
  // The comparison above has shown that the header holds the scheme's seven characters, without
  // which this substr would throw. "BEARER  abc" yields "abc".
  std::string_view token = authorization.substr(kScheme.size());
  while (token.starts_with(' '))
    token.remove_prefix(1);
  if (token.empty())
    throw Error(Error::Code::Unauthenticated, "empty bearer token");
  return service_.Authenticate(token);
}

HttpAnswer FailureAnswer(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error& error) {
    return ErrorAnswer(error);
  } catch (const std::exception& error) {
    HttpAnswer answer = ErrorAnswer(Error(Error::Code::Internal, "internal error"));
    answer.error = error.what();
    return answer;
  } catch (...) {
    return ErrorAnswer(Error(Error::Code::Internal, "internal error"));
  }
}

HttpAnswer Router::Handle(const HttpCall& call) {
  try {
    HttpAnswer answer;
    answer.body = Route(call);
    return answer;
  } catch (...) {
    return FailureAnswer(std::current_exception());
  }
}

// The order of the tests is part of the rules: health and anonymous sign-in come before
// Authenticate and need no token, everything served below it does.
json Router::Route(const HttpCall& call) {
  const Target target = ParseTarget(call.target);
  const std::vector<std::string>& at = target.segments;
  const std::string& method = call.method;
  if (at.size() < 2 || at[0] != "v1")
    NoRoute(call, target);
  const std::string& area = at[1];

  if (area == "health" && at.size() == 2 && method == "GET") {
    if (shuttingDown_)
      throw Error(Error::Code::Unavailable, "the server is shutting down");
    return {{"status", "ok"}, {"engine", service_.store().engineName()}};
  }
  if (area == "auth" && at.size() == 3 && at[2] == "anonymous" && method == "POST") {
    ParseBody(call.body, false);
    const SignInResult account = service_.SignInAnonymously();
    return {{"uid", account.uid}, {"token", account.token}};
  }
  if (area == "presence" && at.size() == 2 && method == "GET")
    Invalid("/v1/presence is a WebSocket: it needs an upgrade request");

  const bool isDocument = area == "documents" && (at.size() == 3 || at.size() == 4);
  const bool isCall = (area == "query" && at.size() == 2) || (area == "commit" && at.size() == 2) ||
                      (area == "functions" && at.size() == 3);
  // An unknown path is refused before the token is looked at, so it answers not found rather than
  // unauthenticated. A known path with a wrong method passes here and is refused only after
  // authentication.
  if (!isDocument && !isCall)
    NoRoute(call, target);
  const Caller caller = Authenticate(call.authorization);

  if (area == "query" && method == "POST") {
    const std::vector<Document> documents =
        service_.RunQuery(caller, QueryFromJson(ParseBody(call.body, true)));
    json list = json::array();
    for (const Document& document : documents)
      list.push_back(DocumentToJson(document));
    return {{"documents", std::move(list)}};
  }
  if (area == "commit" && method == "POST")
    return CommitResultToJson(service_.Commit(caller, WritesFromJson(ParseBody(call.body, true))));
  if (area == "functions" && method == "POST") {
    const json body = ParseBody(call.body, false);
    ExpectOnlyMember(body, "data");
    const auto data = body.find("data");
    return {{"result",
             service_.CallFunction(caller, at[2], data == body.end() ? json::object() : *data)}};
  }
  // Reached by query, commit and functions when the method is not POST.
  if (!isDocument)
    NoRoute(call, target);

  const std::string& collection = at[2];
  if (at.size() == 3) {
    if (method != "POST")
      NoRoute(call, target);
    // The path holds no id here, so the write carries an empty one and the client reads the id
    // from the commit's result.
    Write write{WriteKind::Create, collection, "", FieldsBody(call.body), {}, {}};
    return WriteResultJson(service_.Commit(caller, {write}).writes.at(0));
  }
  const std::string& id = at[3];
  if (method == "GET") {
    const std::optional<Document> document = service_.Get(caller, collection, id);
    if (!document)
      throw Error(Error::Code::NotFound, fmt::format("no document {}/{}", collection, id));
    return DocumentToJson(*document);
  }
  if (method == "DELETE") {
    service_.Commit(caller, {Write{WriteKind::Delete, collection, id, {}, {}, {}}});
    return json::object();
  }
  // NoRoute does not return, so kind is set whenever the write below is built. PatchKind runs
  // before the body is parsed, so a bad mode is reported ahead of a bad body.
  WriteKind kind;
  if (method == "PUT")
    kind = WriteKind::Set;
  else if (method == "PATCH")
    kind = PatchKind(target);
  else
    NoRoute(call, target);
  Write write{kind, collection, id, FieldsBody(call.body), {}, {}};
  return WriteResultJson(service_.Commit(caller, {write}).writes.at(0));
}

}  // namespace backend::net
