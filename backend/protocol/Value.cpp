/*
 * Converts error codes to their HTTP status and wire name, and names back to codes, through one
 * shared table.
 */
#include "backend/protocol/Value.h"

#include <string_view>

namespace backend {

namespace {

struct CodeRow {
  Error::Code code;
  int status;
  const char* name;
};

// Internal stays the last row, because Row falls back to the last entry for a code it cannot find.
constexpr CodeRow kCodes[] = {
    {Error::Code::InvalidArgument, 400, "INVALID_ARGUMENT"},
    {Error::Code::Unauthenticated, 401, "UNAUTHENTICATED"},
    {Error::Code::PermissionDenied, 403, "PERMISSION_DENIED"},
    {Error::Code::NotFound, 404, "NOT_FOUND"},
    {Error::Code::AlreadyExists, 409, "ALREADY_EXISTS"},
    {Error::Code::Aborted, 409, "ABORTED"},
    {Error::Code::FailedPrecondition, 412, "FAILED_PRECONDITION"},
    {Error::Code::TooLarge, 413, "TOO_LARGE"},
    {Error::Code::Unavailable, 503, "UNAVAILABLE"},
    {Error::Code::Internal, 500, "INTERNAL"},
};

const CodeRow& Row(Error::Code code) {
  for (const CodeRow& row : kCodes)
    if (row.code == code)
      return row;
  return kCodes[std::size(kCodes) - 1];
}

}  // namespace

int HttpStatus(Error::Code code) {
  return Row(code).status;
}

const char* CodeName(Error::Code code) {
  return Row(code).name;
}

// Goes by name because a status is ambiguous: 409 stands for both AlreadyExists and Aborted. The
// match is exact and case-sensitive.
Error::Code CodeFromName(std::string_view name) {
  for (const CodeRow& row : kCodes)
    if (name == row.name)
      return row.code;
  return Error::Code::Internal;
}

}  // namespace backend
