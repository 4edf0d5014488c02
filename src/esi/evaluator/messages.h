#pragma once

// The numbered messages of the evaluator. All go to the section Eval.

namespace VCX::ESI::Message {

constexpr char kNextBranch[] = "[2000]: Line %d. Processing next branch of conditional structure.\n";
constexpr char kAllBranchesFailed[] = "[2001]: Line %d. All conditional branches failed.\n";
constexpr char kWhenTrue[] = "[2002]: Line %d. WHEN expression evaluated TRUE.\n";
constexpr char kWhenFalse[] = "[2003]: Line %d. WHEN expression evaluated FALSE.\n";
constexpr char kIncluding[] = "[2007]: Line %d. Including fragment \"%s\".\n";
constexpr char kHitResourceBound[] =
    "[2008]: Line %d. Failed fetching fragment \"%s\". Request hit resource boundary (%s).\n";
constexpr char kFunctionFails[] = "[2020]: Line %d. Function '%s' fails. \n";
constexpr char kUnknownFunction[] = "[2021]: Line %d. Unknown function name '%s'.\n";
constexpr char kFunctionReturns[] = "[2023]: Line %d. Function %s returns value: %s. \n";
constexpr char kBreakOutsideLoop[] =
    "[2041]: An <esi:break> statement was detected outside of a loop - probably in a function definition\n";

} // namespace VCX::ESI::Message
