#pragma once

/// Gives the processor factory the second-generation ESI and streaming-media processors. For start-up.
void registerSecondEngine();
