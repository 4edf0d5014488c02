#include "xslt/xslt.h"

#include "common/util/immortal.h"
#include "req_manager/factory/processor_factory.h"
#include "server_core/tsi_config.h"
#include "utils/debug_log.h"
#include "xslt/engine/fault_barrier.h"
#include "xslt/engine/huge_numbers.h"
#include "xslt/engine/locale_services.h"
#include "xslt/functions/library_functions.h"
#include "xslt/functions/string_function.h"
#include "xslt/tsi_xslt_processor.h"

#include <unicode/putil.h>
#include <unicode/uloc.h>
#include <xalanc/XSLT/XSLTInit.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <utility>

namespace {

constexpr const char* kIcuLibrary = "ICU " U_ICU_VERSION;

void installCollation(const std::string& dataDirectory)
{
    DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXDocument::InstallFunctions setting ICUDataDirectory -- %s\n",
                dataDirectory.c_str());
    u_setDataDirectory(dataDirectory.c_str());
    if (!xslt::Collation::initialize()) {
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXDocument::InstallFunctions ICU shared object could not be loaded -- %s\n",
                    kIcuLibrary);
        return;
    }
    DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXDocument::InstallFunctions ICU shared object was loaded -- %s\n", kIcuLibrary);
    DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXDocument::InstallFunctions ICU Default Locale -- %s\n", uloc_getDefault());
}

void InstallFunctions(const TsiConfig& config)
{
    xslt::installStringFunctions(config.xslt_namespace_host, xslt::requestFunctions());
    xslt::installLibraryFunctions();
    xslt::installStringFunctions(config.quorb_namespace_host, xslt::quorbFunctions());
    installCollation(config.icu_data_directory);
}

} // namespace

void initializeXslt()
{
    static bool initialized = false;
    if (std::exchange(initialized, true))
        return;

    xslt::wrapNumberPrinting();
    xslt::installFaultBarrier();
    xercesc::XMLPlatformUtils::Initialize();
    static Immortal<xalanc::XSLTInit> xalan(xalanc::XalanMemMgrs::getDefault());
    InstallFunctions(globalConfig());
    registerProcessor<TSIXSLTProcessor>(ProcessorClass::Xslt);
}
