#pragma once

// Which class processes which kind of document. The request layer knows none of the classes: each folder of processors
// registers its own at start-up, before there are workers.

#include "req_manager/factory/processor_type.h"

#include <memory>

class RequestManager;

enum class ProcessorClass {
    FirstEsi,
    FirstVqs,
    SecondEsi,
    SecondVqs,
    Xslt,
    Zps,
    Noop,
    Ombrizer,
    Trivial, ///< Answers a page of any allowed kind that has no class of its own.
};

using ProcessorMaker = std::unique_ptr<RequestManager> (*)();

void registerProcessor(ProcessorClass role, ProcessorMaker maker);

/// A processor is built empty. The factory then makes it a new request or has it take one over, and records its kind.
template <typename Processor>
void registerProcessor(ProcessorClass role)
{
    registerProcessor(role, []() -> std::unique_ptr<RequestManager> { return std::make_unique<Processor>(); });
}

/// Whether metadata selects the first-generation ESI engine.
bool usingOldESIProcessor();

/// What a processor is wanted for; not every kind has a class for every use.
enum class ProcessorUse { Page, Fragment, DaisyChain };

/// An empty processor; null when no class is registered for that kind and use.
std::unique_ptr<RequestManager> makeProcessor(processorType type, ProcessorUse use);

/// False for a kind whose pages the Trivial class answers.
bool hasOwnPageClass(processorType type);
