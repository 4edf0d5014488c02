#pragma once

/// Starts the XML and XSLT libraries with the settings of `globalConfig()`, and registers the XSLT processor.
/// Call it before the first request; later calls do nothing.
void initializeXslt();
