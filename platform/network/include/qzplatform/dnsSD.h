// The public DNS-SD calls that the library uses, over one multicast DNS responder for the whole process that publishes
// nothing. A reference's descriptor turns readable when a reply waits; DNSServiceProcessResult runs the waiting
// replies' callbacks on the calling thread, and blocks until one waits. Only deallocating a reference closes its
// descriptor.
//
// A browse reports an instance once its service, text and address records are at hand, and never reports a removal,
// so a dead instance holds nobody up. An address query that the responder's cache can answer is readable when the
// call returns. A reference belongs to one thread at a time.
#pragma once

#include <qzplatform/types.h>

extern "C" {

typedef struct _DNSServiceRef_t* DNSServiceRef;
typedef u32 DNSServiceFlags;
typedef i32 DNSServiceErrorType;

enum {
  kDNSServiceFlagsMoreComing = 0x1,
  kDNSServiceFlagsAdd = 0x2,
};

enum {
  kDNSServiceErr_NoError = 0,
  kDNSServiceErr_Unknown = -65537,
  kDNSServiceErr_NoSuchName = -65538,
  kDNSServiceErr_NoMemory = -65539,
  kDNSServiceErr_BadParam = -65540,
  kDNSServiceErr_BadReference = -65541,
  kDNSServiceErr_BadState = -65542,
  kDNSServiceErr_Unsupported = -65544,
  kDNSServiceErr_NotInitialized = -65545,
  kDNSServiceErr_Invalid = -65549,
};

enum { kDNSServiceType_A = 1, kDNSServiceClass_IN = 1 };

typedef void (*DNSServiceBrowseReply)(DNSServiceRef ref, DNSServiceFlags flags, u32 interfaceIndex,
                                      DNSServiceErrorType error, const char* serviceName, const char* regtype,
                                      const char* replyDomain, void* context);
// The port is in network order.
typedef void (*DNSServiceResolveReply)(DNSServiceRef ref, DNSServiceFlags flags, u32 interfaceIndex,
                                       DNSServiceErrorType error, const char* fullname, const char* hosttarget,
                                       u16 port, u16 txtLen, const unsigned char* txtRecord, void* context);
typedef void (*DNSServiceQueryRecordReply)(DNSServiceRef ref, DNSServiceFlags flags, u32 interfaceIndex,
                                           DNSServiceErrorType error, const char* fullname, u16 rrtype, u16 rrclass,
                                           u16 rdlen, const void* rdata, u32 ttl, void* context);

QZ_EXPORT DNSServiceErrorType DNSServiceBrowse(DNSServiceRef* ref, DNSServiceFlags flags, u32 interfaceIndex,
                                               const char* regtype, const char* domain, DNSServiceBrowseReply callback,
                                               void* context);
QZ_EXPORT DNSServiceErrorType DNSServiceResolve(DNSServiceRef* ref, DNSServiceFlags flags, u32 interfaceIndex,
                                                const char* name, const char* regtype, const char* domain,
                                                DNSServiceResolveReply callback, void* context);
QZ_EXPORT DNSServiceErrorType DNSServiceQueryRecord(DNSServiceRef* ref, DNSServiceFlags flags, u32 interfaceIndex,
                                                    const char* fullname, u16 rrtype, u16 rrclass,
                                                    DNSServiceQueryRecordReply callback, void* context);
QZ_EXPORT int DNSServiceRefSockFD(DNSServiceRef ref);
QZ_EXPORT DNSServiceErrorType DNSServiceProcessResult(DNSServiceRef ref);
QZ_EXPORT void DNSServiceRefDeallocate(DNSServiceRef ref);

QZ_EXPORT u16 TXTRecordGetCount(u16 txtLen, const void* txtRecord);
QZ_EXPORT DNSServiceErrorType TXTRecordGetItemAtIndex(u16 txtLen, const void* txtRecord, u16 itemIndex, u16 keyBufLen,
                                                      char* key, u8* valueLen, const void** value);
}
