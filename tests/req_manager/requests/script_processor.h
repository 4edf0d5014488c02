#pragma once

// A processor for testing the request layer alone. It copies its document and obeys the commands in braces:
//
//     {get URL [CHAIN]}  includes a document; one that fails gives this one its status
//     {sync URL}         the same from a synchronous worker, after all others have come
//     {var NAME [KEY]}   writes a variable          {set NAME VALUE}  sets one
//     {param NAME VALUE} sets a parameter           {params}          writes those that the parent had set
//     {header NAME VAR}  adds a response header, named and filled from the query's parameters of these names
//     {status N}         sets the status            {own N}           the same, keeping the output
//     {name}             writes the request's name  {env}, {vars}     write the two listings of variables
//     {drop}             ends without output        {quit}            ends without waiting for the includes
//     {later TEXT}       writes {TEXT}, for the next processor of a chain
//
// Every class but FirstEsi writes its name and parentheses round its output; NOOP and Trivial obey nothing.

#include "support/page_case.h"

#include <gtest/gtest.h>

class ScriptedTest : public testing::Test {
protected:
    ScriptedTest();

    test::TestHost host;
};
