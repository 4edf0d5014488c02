#pragma once

// The pages that the benchmark programs serve, each as large as it is told to be.

#include "support/test_host.h"

namespace bench {

/// A page with all that the host needs to serve it.
struct Workload {
    test::Answer page;
    /// A text that the answer must hold, and that only a page that ran to its end gives.
    std::string proof;
    test::Request request;
    test::TestHost host;
};

struct Engine {
    std::string name;
    test::Settings::value_type metadata;

    Workload runs(Workload workload) const;
};

inline const Engine kEngines[] = {
    {"first_engine", {"vcx-disable-new-esi-proc", "on"}},
    {"second_engine", {"vcx-disable-new-esi-proc", "off"}},
};

/// Lines of HTML without markup.
Workload plainText(int lines);
/// The same lines inside <esi:vars>, where every character may begin something.
Workload textInVars(int lines);
/// Groups of an assignment, a choice and a function call, with some text.
Workload tags(int groups);
/// One loop with a choice and a function call in its body.
Workload loopTurns(int turns);
/// A query with so many keys, of which the page reads each.
Workload queryKeys(int keys);
Workload includes(int fragments);
/// Links for the Ombrizer to rewrite, after the engine has assembled the page.
Workload links(int count);
/// A small XML page whose stylesheet has so many templates.
Workload stylesheet(int templates);

} // namespace bench
