#pragma once

#include "req_manager/factory/processor_type.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// The kinds that a document is still to pass through, the current one first.
class ProcessorChain {
public:
    ProcessorChain() = default;
    explicit ProcessorChain(processorType only)
        : m_types{only}
    {
    }

    bool empty() const { return m_types.empty(); }
    std::size_t size() const { return m_types.size(); }
    const std::vector<processorType>& types() const { return m_types; }

    /// UNKNOWN_PROCESSOR when the chain is empty.
    processorType front() const { return empty() ? UNKNOWN_PROCESSOR : m_types.front(); }

    void append(processorType type) { m_types.push_back(type); }
    void prepend(processorType type) { m_types.insert(m_types.begin(), type); }

    /// Drops the current kind, if there is one, and returns the new `front()`.
    processorType removeNextProcessorType();

private:
    std::vector<processorType> m_types;
};

/// Refuses names in a chain.
class IVcxFilter {
public:
    virtual bool MatchString(std::string_view name) const = 0;
    virtual bool IsEnabled() const = 0;

    /// Keeps includes from naming an application server, if the host says so.
    static const IVcxFilter* GetEsiIncludeVcxFilter();

protected:
    ~IVcxFilter() = default;
};

/// Appends the kinds that `text` names, as "esi->xslt" or "esi.xslt"; any beginning of a name will do, in any case.
/// At a name that is unknown or refused it puts INVALID_PROCESSOR at the front of the chain, and returns false.
bool getProcessorList(std::string_view text, ProcessorChain& chain, const IVcxFilter* filter = nullptr);
