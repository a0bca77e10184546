#pragma once
// The part of the Oracle Call Interface this driver uses, declared from the public
// documentation: the client library is loaded at run time, so no Oracle header is
// needed to build. Handles and descriptors are opaque pointers.
#include <cstddef>

namespace tamrel::db::oci {

// Return codes.
inline constexpr int kOciSuccess = 0;
inline constexpr int kOciSuccessWithInfo = 1;
inline constexpr int kOciNoData = 100;
inline constexpr int kOciError = -1;
inline constexpr int kOciInvalidHandle = -2;

// Handle and descriptor types.
inline constexpr unsigned kHtypeEnv = 1;
inline constexpr unsigned kHtypeError = 2;
inline constexpr unsigned kHtypeSvcCtx = 3;
inline constexpr unsigned kHtypeStmt = 4;
inline constexpr unsigned kHtypeServer = 8;
inline constexpr unsigned kHtypeSession = 9;
inline constexpr unsigned kDtypeParam = 53;

// Attributes (the same number means different things on different handle types).
inline constexpr unsigned kAttrDataSize = 1;    // ub2, on a parameter
inline constexpr unsigned kAttrDataType = 2;    // ub2, on a parameter
inline constexpr unsigned kAttrName = 4;        // text + length, on a parameter
inline constexpr unsigned kAttrServer = 6;      // on a service context
inline constexpr unsigned kAttrSession = 7;     // on a service context
inline constexpr unsigned kAttrParamCount = 18; // ub4, on a statement
inline constexpr unsigned kAttrUsername = 22;
inline constexpr unsigned kAttrPassword = 23;
inline constexpr unsigned kAttrStmtType = 24;  // ub2, on a statement
inline constexpr unsigned kAttrCharSize = 286; // ub2, on a parameter

// Modes.
inline constexpr unsigned kOciDefault = 0;
inline constexpr unsigned kOciThreaded = 0x1;
inline constexpr unsigned kCredRdbms = 1;
inline constexpr unsigned kCredExt = 2; // the wallet's (or the operating system's) credentials
inline constexpr unsigned kNtvSyntax = 1;
inline constexpr unsigned short kFetchNext = 0x2;

// Statement types.
inline constexpr unsigned short kStmtSelect = 1;

// External data types.
inline constexpr unsigned short kSqltChr = 1;
inline constexpr unsigned short kSqltNum = 2;
inline constexpr unsigned short kSqltStr = 5;
inline constexpr unsigned short kSqltLng = 8;
inline constexpr unsigned short kSqltDat = 12;
inline constexpr unsigned short kSqltAfc = 96;
inline constexpr unsigned short kSqltClob = 112;

inline constexpr short kIndNull = -1;
inline constexpr unsigned short kCharsetAl32Utf8 = 873;

// Function types, one per entry point.
using FnEnvNlsCreate = int (*)(void** env, unsigned mode, void* ctx, void* malloc, void* realloc, void* free,
                               std::size_t xtraMem, void** userMem, unsigned short charset, unsigned short ncharset);
using FnHandleAlloc = int (*)(const void* parent, void** handle, unsigned type, std::size_t xtraMem, void** userMem);
using FnHandleFree = int (*)(void* handle, unsigned type);
using FnDescriptorFree = int (*)(void* descriptor, unsigned type);
using FnAttrSet = int (*)(void* target, unsigned targetType, void* value, unsigned size, unsigned attr, void* err);
using FnAttrGet = int (*)(const void* target, unsigned targetType, void* value, unsigned* size, unsigned attr,
                          void* err);
using FnServerAttach = int (*)(void* server, void* err, const char* dblink, int dblinkLen, unsigned mode);
using FnServerDetach = int (*)(void* server, void* err, unsigned mode);
using FnSessionBegin = int (*)(void* svc, void* err, void* session, unsigned credentials, unsigned mode);
using FnSessionEnd = int (*)(void* svc, void* err, void* session, unsigned mode);
using FnServerVersion = int (*)(void* handle, void* err, char* buf, unsigned bufSize, unsigned char handleType);
using FnServerRelease = int (*)(void* handle, void* err, char* buf, unsigned bufSize, unsigned char handleType,
                                unsigned* version);
using FnServerRelease2 = int (*)(void* handle, void* err, char* buf, unsigned bufSize, unsigned char handleType,
                                 unsigned* version, unsigned mode);
using FnStmtPrepare2 = int (*)(void* svc, void** stmt, void* err, const char* text, unsigned textLen, const char* key,
                               unsigned keyLen, unsigned language, unsigned mode);
using FnStmtRelease = int (*)(void* stmt, void* err, const char* key, unsigned keyLen, unsigned mode);
using FnStmtExecute = int (*)(void* svc, void* stmt, void* err, unsigned iters, unsigned rowOffset, const void* snapIn,
                              void* snapOut, unsigned mode);
using FnStmtFetch2 = int (*)(void* stmt, void* err, unsigned rows, unsigned short orientation, int offset,
                             unsigned mode);
using FnParamGet = int (*)(const void* handle, unsigned handleType, void* err, void** param, unsigned position);
using FnDefineByPos = int (*)(void* stmt, void** define, void* err, unsigned position, void* value, int valueSize,
                              unsigned short type, void* indicator, unsigned short* returnLength,
                              unsigned short* returnCode, unsigned mode);
using FnBindByName = int (*)(void* stmt, void** bind, void* err, const char* placeholder, int placeholderLen,
                             void* value, int valueSize, unsigned short type, void* indicator,
                             unsigned short* actualLength, unsigned short* returnCode, unsigned maxArrayLen,
                             unsigned* currentElements, unsigned mode);
using FnTransCommit = int (*)(void* svc, void* err, unsigned flags);
using FnTransRollback = int (*)(void* svc, void* err, unsigned flags);
using FnErrorGet = int (*)(void* handle, unsigned record, char* sqlState, int* code, char* buf, unsigned bufSize,
                           unsigned type);
using FnClientVersion = void (*)(int* major, int* minor, int* update, int* patch, int* portUpdate);

// The resolved entry points. The two release functions are optional (older clients
// lack the second, very old ones both); the banner is parsed instead. The client's own
// version (10g on) is only shown to the user.
struct COciApi {
    FnEnvNlsCreate EnvNlsCreate = nullptr;
    FnHandleAlloc HandleAlloc = nullptr;
    FnHandleFree HandleFree = nullptr;
    FnDescriptorFree DescriptorFree = nullptr;
    FnAttrSet AttrSet = nullptr;
    FnAttrGet AttrGet = nullptr;
    FnServerAttach ServerAttach = nullptr;
    FnServerDetach ServerDetach = nullptr;
    FnSessionBegin SessionBegin = nullptr;
    FnSessionEnd SessionEnd = nullptr;
    FnServerVersion ServerVersion = nullptr;
    FnServerRelease ServerRelease = nullptr;
    FnServerRelease2 ServerRelease2 = nullptr;
    FnStmtPrepare2 StmtPrepare2 = nullptr;
    FnStmtRelease StmtRelease = nullptr;
    FnStmtExecute StmtExecute = nullptr;
    FnStmtFetch2 StmtFetch2 = nullptr;
    FnParamGet ParamGet = nullptr;
    FnDefineByPos DefineByPos = nullptr;
    FnBindByName BindByName = nullptr;
    FnTransCommit TransCommit = nullptr;
    FnTransRollback TransRollback = nullptr;
    FnErrorGet ErrorGet = nullptr;
    FnClientVersion ClientVersion = nullptr;
};

} // namespace tamrel::db::oci
