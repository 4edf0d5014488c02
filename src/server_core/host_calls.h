#pragma once

// What the engine asks of its host. Questions that only an edge server could answer get a fixed answer, which
// switches the feature behind them off. Any thread may call. The calls that no part of the engine makes are in
// edge_server_calls.h.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

/// Decodes the %xx escapes of a URL; '+' and a malformed escape stay as they are.
std::string rfc1738_unescape(std::string_view text);

/// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFileIntoBuf(const std::string& path);

/// Wakes the host's loop.
void work_sp_io_done();

/// Called once by the host's own thread, before the engine starts.
void recordHostStart();
bool onHostThread();
/// When the host started.
std::time_t getLastMdUpdateTime();

// clang-format off

/// A header line to add to a request for the origin.
inline std::optional<std::string> getUpstreamHeader(const void* /*request*/) { return std::nullopt; }
inline bool isConnectionAborted(const void* /*connection*/) { return false; }
inline void* sslci_take_ref(void* /*sslReference*/) { return nullptr; }
/// The machine's capacity, for load units.
inline int32_t getTarvoCapacity() { return 0; }
/// A URL-authentication token.
inline std::optional<std::string> uauth_generate(const void* /*connection*/, std::string_view /*url*/) { return std::nullopt; }
inline std::string_view getCorvoIp() { return "127.0.0.1"; }
inline std::string getMapRule(const void* /*connection*/) { return {}; }

// Baseline metadata: every setting reads as off.
inline intptr_t getGlobalMetadataOrlv3(const void* /*baseline*/, unsigned /*setting*/) { return 0; }
inline intptr_t getMetadataOrlv3(const void* /*connection*/, unsigned /*setting*/) { return 0; }
inline intptr_t getConfigMetadataOrlv3(unsigned /*setting*/) { return 0; }
inline void getTsiConfigKBM(void** /*state*/, void** /*baseline*/) {}
inline void freeTsiConfigKBM(void* /*state*/) {}
inline void tsiBaselineIsReady() {}

// Application servers: there are none.
inline const char* getKilnworkSwapDirIfOn() { return nullptr; }
inline void kilnworkProcessKeysUpdate(void* /*first*/, void* /*second*/) {}

// clang-format on
