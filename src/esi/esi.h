#pragma once

/// Enters the second-generation ESI engine and its streaming-media variant with the processor factory.
/// For start-up, before there are workers.
void registerSecondEsiEngine();
