#pragma once

// Entry points for a host that manages a running engine. A `get_` function makes a job for do_tsi_work; the others
// act at once. The Apache module needs none of them.

#include "scheduler/thread_state.h"
#include "server_core/tsi_config.h"

#include <pthread.h>

#include <optional>

/// Reopens the debug log and reports tsi_work_type::LogRotated.
ThreadState* get_rotate_state(gs* connection);

/// Has the main factory use `count` workers, at least one; more than it has changes nothing.
ThreadState* get_update_num_active_async_threads_state(gs* connection, int count);

/// Reloads the host's baseline metadata and applies its debug-log settings.
ThreadState* get_KBM(void* argument);

/// Gives every asynchronous worker a fresh copy of the global configuration, between two of its jobs.
void updateAsyncThreadFactoryTsiConfig();

/// The global configuration with the host's metadata document applied; nothing when that fails.
std::optional<TsiConfig> parseTsiMetadata(const void* document, const void* node);

/// A step that the host is to run again and again, with its second and third argument.
struct recurringCallbackInfo {
    Step callback = nullptr;
    void* first = nullptr;
    void* second = nullptr;
};

/// Asks the host to do so (tsi_work_type::RecurringCallback). The record must outlive the host's use of it.
void setRecurringCallback(recurringCallbackInfo* callback);
/// One run of it.
ThreadState* get_recurring_cb_state(const recurringCallbackInfo& callback);

struct ThreadInfo {
    enum class Factory { Main = 1, Synchronous = 2 } factory;
    int index;
};

/// Nothing for a thread that is neither a main nor a synchronous worker.
std::optional<ThreadInfo> getThreadInfo(pthread_t thread);
