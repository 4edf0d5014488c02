#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// One flag of a `Features` record, numbered as 32 * word + bit.
enum class Feature : uint8_t {
    // Word 0: the request. Its bits 0 to 3 hold the processor code.
    EsiProcessor = 4,
    XsltProcessor = 5,
    JavaProcessor = 6,
    ZpsProcessor = 7,
    NoopProcessor = 8,
    VqsProcessor = 9,
    RequestWithoutBody = 10,        // 0x400
    RequestWithBody = 11,           // 0x800
    ResourceBoundHit = 12,          // 0x1000
    RootRequest = 13,               // 0x2000
    Debugging = 14,                 // 0x4000
    GeoUsed = 15,                   // 0x8000
    ParseError = 16,                // 0x10000
    Failed = 17,                    // 0x20000
    CachedParseObject = 18,         // 0x40000
    NoMarkup = 20,                  // 0x100000
    HasChildren = 21,               // 0x200000
    Transcoded = 22,                // 0x400000
    OmbrizerProcessor = 23,         // 0x800000
    DaisyChained = 24,              // 0x1000000
    EvalUsed = 25,                  // 0x2000000
    LegacyLogicalOperators = 26,    // 0x4000000
    DotNetProcessor = 27,           // 0x8000000
    SecondGenerationEsi = 28,       // 0x10000000
    DotNetAppFetchProcessor = 29,   // 0x20000000
    DotNetAppCompileProcessor = 30, // 0x40000000

    // Word 1: what the first-generation parser met.
    Choose = 32 + 3,
    HiddenBlock = 32 + 4,
    ForEach = 32 + 8,
    Assign = 32 + 11,
    RelationalExpression = 32 + 12,

    // Word 2.
    FunctionCall = 64 + 15, ///< Also a stylesheet that needs `document()`.
    TtlWithoutUnit = 64 + 16,
};

/// What a request used and what happened to it, as printed in the request log line. Words 0 to 2 are the request's
/// own; words 3 to 5 collect those of a whole tree. Written by the tree's worker only.
class Features {
public:
    /// The first letter of the log field.
    enum class ServiceType : char { None = '-', J = 'j', T = 't', W = 'w', N = 'n' };

    /// The CPU time for `format` that leaves the tree's part out.
    static constexpr int kNoCpuTime = -1;

    void set(Feature feature) { m_words[wordOf(feature)] |= maskOf(feature); }
    bool has(Feature feature) const { return (m_words[wordOf(feature)] & maskOf(feature)) != 0; }

    /// Replaces the processor code, 0 to 15.
    void setProcessorCode(uint32_t code);

    uint32_t word(std::size_t index) const { return m_words[index]; }

    /// Adds this record's own words to the tree's words of `target` (the root's record, which may be this one),
    /// and its processor flags to the own word of `parent`, if any.
    void joinChildFeatures(Features& target, Features* parent) const;

    /// The log field: "-;0;0;0;text". With a CPU time the record first joins itself, and the tree's words, the time
    /// and any `extra` with its `number` follow a bar.
    std::string format(std::string_view text, int cpuMs = kNoCpuTime, int number = -1,
                       std::optional<std::string_view> extra = {}, ServiceType service = ServiceType::None);

private:
    static constexpr std::size_t kOwnWords = 3;

    static constexpr std::size_t wordOf(Feature feature) { return static_cast<std::size_t>(feature) / 32; }
    static constexpr uint32_t maskOf(Feature feature) { return 1U << (static_cast<unsigned>(feature) % 32); }

    std::array<uint32_t, 2 * kOwnWords> m_words{};
};
