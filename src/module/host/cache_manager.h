#pragma once

#include "scheduler/thread_state.h"

/// The status reports that a host may ask the engine for. The Apache module asks for none.
enum class tsi_cachemgr_op : int { PoolStatistics = 6, AllocatorReport = 7, FeatureUsage = 8 };

/// A job for do_tsi_work that answers with a work item of type CacheManagerAnswer.
ThreadState* get_cachemgr_state(gs* connection, tsi_cachemgr_op operation);
