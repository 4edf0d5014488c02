#pragma once

// The host's calls for KilnWork, the edge server's application server. This engine runs none, so each call queues
// a job on worker 0 that only releases what it was given.

#include "scheduler/thread_state.h"

#include <string_view>

struct _javaWebAppInfo;
struct KilnworkAuthTokenInfo;
struct KilnworkSessionKeyInfo;

void kilnworkExternalLog(int level, std::string_view text);
void kilnworkInitiateSelfSuspend(std::string_view reason, bool flag);
void kilnworkLoadSessionKeyResponse(KilnworkSessionKeyInfo* key);
/// Takes over the record, which must come from `malloc`.
void kilnworkUnregisterAuthTokenResponse(KilnworkAuthTokenInfo* token);
void kilnworkSetAuthTokenResponse(KilnworkAuthTokenInfo* token);
void kilnworkKeysUpdateHelper(void* first, void* second);
void kilnworkLoadMetadataCallback(void* context, _javaWebAppInfo* application);

/// A job for worker 0 that needs a step (setNewCallback) before it is queued.
ThreadState* get_kw_reqid_end(int, int);

// These two pass a list on to the host, as a work item.
void processKilnworkContextListHelper(void* list, uint32_t length);
void processWKContextListHelper(void* list, uint32_t length);
