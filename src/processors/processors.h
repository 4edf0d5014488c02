#pragma once

/// Gives the processor factory the URL-rewriting, parcel, NOOP and health-check processors. For start-up.
void registerProcessors();
