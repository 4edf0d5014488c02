#pragma once

// What the fuzzers share. Beyond the sanitizers' findings, each stops at a broken FRAG_ASSERT of its own.

#include "common/util/invariant.h"
#include "support/test_host.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

/// An input is a row of texts with a line "%%" between them, so that seeds and findings can be read and edited.
class Sections {
public:
    Sections(const uint8_t* data, std::size_t size);

    /// Empty once the input is used up.
    std::string next();

private:
    std::string_view m_rest;
};

/// Serves a page under limits of time and size that keep a run short, whatever the host's metadata says.
/// Ends the process if the engine leaves anything behind or answers twice.
test::Response serve(test::TestHost host, const test::Answer& page, const test::Request& request);

/// The metadata that selects each ESI engine.
inline const test::Settings::value_type kEngines[] = {{"vcx-disable-new-esi-proc", "on"},
                                                      {"vcx-disable-new-esi-proc", "off"}};

} // namespace fuzz
