#include "req_manager/diagnostics/request_messages.h"

#include "req_manager/diagnostics/tsi_debug.h"

namespace request_messages {

using enum TsiDebug::Section;
using enum TsiDebug::Severity;

void totalSizeExceeded(TsiDebug& debug, int32_t limit)
{
    debug.addMsg(Eval, Error, "[2010]: Your code is too big.  Your total file size must be less than %d bytes.\n",
                 limit);
}

void kindDiffersFromParent(TsiDebug& debug, processorType parent, processorType fragment)
{
    debug.addMsg(Eval, Error,
                 "[2013]: Line 0. A processor of type \n'%s' may only instantiate a processor of the same type.  It is "
                 "trying to\ninstantiate a processor of type '%s'.  This is not allowed. Please modify your\nmetadata "
                 "or response headers to instantiate the correct type of processor.\n",
                 processorName(parent), processorName(fragment));
}

void sourceTooLarge(TsiDebug& debug, int32_t limit)
{
    debug.addMsg(Eval, Info,
                 "[2016]: Your ESI source file is too large to display the line numbers with the source. Only ESI "
                 "source code less than %d bytes will show line.numbers in the debug output.\n",
                 limit);
}

void unprocessedFromOtherHost(TsiDebug& debug)
{
    debug.addMsg(Eval, Error,
                 "[2017]: Line 0. You are attempting to include a file fragment without \nprocessing the fragment.  "
                 "Either a) the fragment and the container page must be from the same hostname \nor b) your Cantoria "
                 "configuration file must be set up to enable a fragment to be included from any hostname.\n");
}

void encodingDetected(TsiDebug& debug, const std::string& charset)
{
    debug.addMsg(Source, Info, "[2034]: Source encoding detected: %s.\n", charset.c_str());
}

void daisyChained(TsiDebug& debug, processorType type)
{
    debug.addMsg(Eval, Info, "[2038]: This processor of type '%s' is formed through daisy chaining.\n",
                 processorName(type));
}

void unknownProcessorType(TsiDebug& debug)
{
    debug.addMsg(Eval, Error, "[2039]: You have attempted to instantiate a fragment with an unknown processor type.\n");
}

void processorNotAuthorized(TsiDebug& debug, int line, processorType type)
{
    debug.addMsg(Eval, Error,
                 "[2043]: Line %d. You are trying to run a request using a processor type of type '%s'.  You are not "
                 "authorized to use this type of processor.\n",
                 line, processorName(type));
}

void tooManyIncludes(TsiDebug& debug, int32_t limit)
{
    debug.addMsg(Eval, Error,
                 "[2044]: You are using too many includes on your page.  You are only allowed to use %d includes.\n",
                 limit);
}

void nestedTooDeeply(TsiDebug& debug, int32_t limit)
{
    debug.addMsg(Eval, Error, "[2045]: You are exceeding the recursion limit of %d levels.\n", limit);
}

void invalidUrl(TsiDebug& debug, const std::string& url)
{
    debug.addMsg(Eval, Error, "[2040]: Invalid url requested '%s'.\n", url.c_str());
}

} // namespace request_messages
