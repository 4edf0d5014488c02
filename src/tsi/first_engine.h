#pragma once

/// Gives the processor factory the first-generation ESI and streaming-media processors. For start-up.
void registerFirstEngine();
