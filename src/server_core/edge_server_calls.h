#pragma once

// The rest of the host interface: calls that an edge server offers its engine and that this engine never makes.
// Those that ask something have their fixed answer and leave their outputs alone.

#include <netinet/in.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <forward_list>
#include <memory>
#include <string>

struct _xmlNode;
struct metadata_hostheader_node;
struct warInfo;
struct requestLoadInfo;

// Records of the edge server. The engine only releases them, so it knows no more than what they own.
struct requestModInfo {
    std::array<std::string, 3> texts;
};
struct _javaWebAppInfo {
    std::array<std::string, 2> texts;
    std::forward_list<std::string> entries;
};

// clang-format off

// Memory that passes between host and engine
inline void* xcalloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
inline void xxfree(void* block) { std::free(block); }
inline void requestLoadInfoFree(requestLoadInfo* record) { xxfree(record); }
inline void requestModInfoFree(std::unique_ptr<requestModInfo> record) { record.reset(); }
inline void _xml_free_java_web_app_tag(std::unique_ptr<_javaWebAppInfo> record) { record.reset(); }

// Application servers and their sessions
inline const char* kilnworkSwapDir() { return nullptr; }
inline const char* getKilnworkSwapDirIgnoreStatus() { return nullptr; }
inline int getDeviceFromCacheDir(const char*) { return 0; }
inline int kilnworkSessionKeyId(int) { return 0; }
inline bool kilnworkSessionKeyAvailable(int) { return false; }
inline void kilnworkNotifyKeyUpdate(const char*) {}
inline bool isValidKWMapRule(void*, const char*) { return false; }
inline int getKWSessionFromCorvo(void*, unsigned*, unsigned*) { return -1; }
inline void* createJavaSessionKeyInfo(unsigned char*) { return nullptr; }
inline void freeJavaSessionKeyInfo(void*) {}

// Web applications
inline bool corvoPurgedWar(warInfo*) { return true; }
inline bool isWebAppInfoStale(_javaWebAppInfo*, int) { return false; }
inline int log_javaWebAppInfo_struct(const _javaWebAppInfo*) { return 0; }
inline void generateWebappInfo(const char*, const char*, const void*) {}
inline void loadWebappFromHeaders(void*, _javaWebAppInfo*, const char*) {}
inline void refreshWebappInfo(_javaWebAppInfo*) {}
inline void mergeGlobalWebAppInfo(const _javaWebAppInfo*, _javaWebAppInfo*) {}
inline void deepCopyWebAppInfo(const _javaWebAppInfo*, _javaWebAppInfo*) {}
inline void fillRequestSymbolicNames(void*, const char*, const char**, char**, char**, char**) {}
inline bool ignoreNode(_xmlNode*) { return true; }

// Status tables and monitoring
inline int y3_add_row(void*, void*, ...) { return 0; }
inline char* y3_dump_table_as_string(void*, void*) { return nullptr; }
inline char* y3_dump_table_as_binary(void*, int*) { return nullptr; }
inline int y3_decode_binary_table(char*, std::FILE*, int) { return 0; }
inline const char* y3_get_table_name(void*) { return nullptr; }
inline void y3_free_table(void*) {}
inline void initTypeCodeMap() {}
inline void esiQueryInit() {}
inline void esiQueryCleanup() {}
inline int getCacheMgrRequest(void*, int) { return 0; }
inline int dbmem_perthread_bytes_start(int*) { return 0; }
inline int dbmem_perthread_bytes_finish(int*) { return 0; }
inline void reportCorvoAlert(int, int, int, in_addr) {}
inline void CMCenumconnections() {}

// The network
inline bool ombrixIsInRegionServiceIP(in_addr) { return false; }
inline void resolv_cnames_for_tsi(metadata_hostheader_node*, void*, void (*)(void*)) {}

// The process: its user and group are Apache's business
inline int omb_getpwnam(const char*, unsigned&, unsigned&) { return 0; }
inline void change_group(const char*) {}
inline void change_group_ancillary(const char*, const char**, int) {}
inline void change_user(const char*) {}
inline void enter_suid() {}
inline void leave_suid() {}
inline void no_suid_effective() {}
inline void tsiReady() {}
inline void finalizeTSI() {}

// clang-format on
