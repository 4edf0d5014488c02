#pragma once

#include "req_manager/request_manager.h"

/// A child until its document has arrived. It hands the host a request text, waits without a thread for the response,
/// and then either reports a status to its parent or turns into the processor of the document's kind.
///
/// A child that reports while it is still a FetchProcessor has failed, and its status is not 200.
class FetchProcessor final : public RequestManager {
public:
    void processRequest() override { fetchURL(); }

private:
    static int extReceiveCorvoResponse(ThreadState* state, void*, void*, void*, int error);
    static int extProcessCorvoResponse(ThreadState* state, void*, void*, void*, int parseResult);

    void fetchURL();
    /// Makes the message from which the fragment's variables, and the relative URLs in it, are read.
    void describeFetch();
    void initRequest();
    void receiveCorvoResponse(int error);
    void processCorvoResponse(int parseResult);
    void failToRead(int failure);

    processorType establishNewProcType();
    bool mayBecome(processorType type, processorType namedByInclude);
    bool checkIncludeAuthorized(processorType namedByInclude) const;
    /// The relative includes of a fragment that has moved start from where it was found.
    void adoptLastLocation();
    void becomeProcessor(processorType type);
};

/// Whether a child that reports has ended without becoming a processor.
inline bool isStillFetch(const RequestManager& child)
{
    return dynamic_cast<const FetchProcessor*>(&child) != nullptr;
}
