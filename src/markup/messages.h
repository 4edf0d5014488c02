/*
 * Supplies the printf-style texts that report how a page ran, from branches and includes to
 * regular expressions and the final verdict. The arguments at each use must match the placeholders
 * in number, order and type, so a change to a format means a change to its callers.
 */
#pragma once

/// What the evaluation of a page tells its author, as formats for `TsiDebug::addMsg`. All go to the section Eval.
namespace markup::Message {

// Of both engines.
constexpr char kNextBranch[] = "[2000]: Line %d. Processing next branch of conditional structure.\n";
constexpr char kAllBranchesFailed[] = "[2001]: Line %d. All conditional branches failed.\n";
constexpr char kWhenTrue[] = "[2002]: Line %d. WHEN expression evaluated TRUE.\n";
constexpr char kWhenFalse[] = "[2003]: Line %d. WHEN expression evaluated FALSE.\n";
// `PageProcessor` adds either this or [2005] when it serializes a page, but neither when the page
// ends for lack of memory.
constexpr char kRanSuccessfully[] = "[2004]: Your code ran successfully.\n";
constexpr char kDidNotRunSuccessfully[] = "[2005]: Your code did not run successfully.\n";
// "%.*s" takes a length and a pointer, so the URL need not end in a null byte; the plain "%s" of
// [2007] needs one that does.
constexpr char kFailedFetching[] = "[2006]: Line %d. Failed fetching fragment \"%.*s\".\n";
constexpr char kIncluding[] = "[2007]: Line %d. Including fragment \"%s\".\n";
constexpr char kResourceBoundHit[] =
    "[2008]: Line %d. Failed fetching fragment \"%s\". Request hit resource boundary (%s).\n";
// Takes the line, the pattern as length and pointer, and then the error text.
constexpr char kBadRegex[] = "[2012]: Line %d. Bad regular expression \"%.*s\", %s.\n";
constexpr char kFunctionFailed[] = "[2020]: Line %d. Function '%s' fails. \n";
constexpr char kUnknownFunction[] = "[2021]: Line %d. Unknown function name '%s'.\n";
constexpr char kFunctionResult[] = "[2023]: Line %d. Function %s returns value: %s. \n";
constexpr char kMultibyteRegex[] =
    "[2024]: Line %d, Multibyte characters cannot be evaluated in a regular expression\n";
// Has no line number; its one argument is the advertised size, not the length at which `addHeader`
// cuts.
constexpr char kHeaderTruncated[] =
    "[2037]: The maximum header value size of %d bytes was exceeded.  Value truncated\n";
constexpr char kBreakOutsideLoop[] =
    "[2041]: An <esi:break> statement was detected outside of a loop - probably in a function definition\n";

// Of the first engine only.
constexpr char kBadPathOrHost[] = "[2009]: Line %d. Failed fetching fragment \"%s\". Error in path or host.\n";
constexpr char kNoMarkup[] = "[2011]: The document contains no ESI tags.\n";
constexpr char kUnknownProcessing[] =
    "[2014]: Line %d. Unknown processing specified. vcx must be one of none, esi, xslt or ombrizer.\n";
// Takes two integers: the depth, then the maximum it has reached.
constexpr char kCallsTooDeep[] = "[2042]: Maximum depth of user defined functions exceeded ( %d >= %d )\n";
// Unlike the numbered messages, this and the formats after it end without a newline.
constexpr char kBadHeaderCommand[] = "[xxxx] Syntax error: Line %d";
constexpr char kInvalidMethod[] = "[xxxx] Invalid method: Line %d";
constexpr char kBadEntity[] = "[xxxx] Bad Entity: Line %d";
// Has no placeholder and so takes no arguments.
constexpr char kEvalDisabled[] = "esi:eval is not enabled in metadata";

} // namespace markup::Message
