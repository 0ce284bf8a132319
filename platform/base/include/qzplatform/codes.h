/* The general status codes, shared by the platform, the library and the drivers. Valid C99.
 * A negative code is an error, a positive one a warning, and 0 is success. */
#pragma once

enum {
  kErrorInvalidRange = -50000,       /* the highest of a range lies below its lowest */
  kErrorInvalidArgument = -50003,    /* an argument has a value that cannot be used */
  kErrorNullArgument = -50004,       /* a pointer that is needed is null */
  kErrorInvalidHandle = -50004,      /* the handle names no open session */
  kErrorWrongState = -50006,         /* the operation cannot be done now */
  kErrorUnknownToken = -50020,       /* the token is not registered, or is of another kind */
  kErrorResourceReserved = -50103,   /* an address is in use, or access to it is denied */
  kErrorNotInitialized = -50104,     /* what is asked for was never enabled or started */
  kErrorUnsupported = -50150,        /* something is missing or is not supported */
  kErrorDuplicateToken = -50175,     /* the token is still registered */
  kErrorSystemResource = -50202,     /* the system gave no thread or no device-tree node */
  kErrorCannotOpenFile = -50204,     /* a file or a socket cannot be opened */
  kErrorCannotSeekFile = -50206,     /* a file cannot be positioned */
  kErrorCannotReadFile = -50207,     /* a file cannot be read to its end */
  kErrorCannotWriteFile = -50208,    /* a file cannot be written */
  kErrorFileFault = -50209,          /* any other failure of a file */
  kErrorVersionTooOld = -50252,      /* the installed version is older than the caller needs */
  kErrorVersionTooNew = -50253,      /* the installed version no longer serves so old a caller */
  kErrorFeatureDisabled = -50254,    /* the operation or this way of calling it is not offered */
  kErrorNotApplicable = -50256,      /* the operation does not apply to this device or this session */
  kErrorUntrustedAuthority = -50265, /* the peer's certificate comes from an authority that is not trusted */
  kErrorOutOfMemory = -50352,        /* memory ran out */
  kErrorTimedOut = -50400,           /* a wait ran out of time */
  kErrorObjectMissing = -50401,      /* the store has no such object */
  kErrorTransferStopped = -50404,    /* the socket was closed or shut down */
  kErrorNoBufferSpace = -50407,      /* the system has no room for the transfer */
  kErrorNoResult = -50411,           /* no result is waiting */
  kErrorDriverLoadTimeout = -50550,  /* the device's driver did not load in time */
  kErrorInterrupted = -50700,        /* a system call was interrupted */
  kErrorConnectionRefused = -50801,  /* the peer refused the connection */
  kErrorSendFailed = -50802,         /* a request could not be sent */
  kErrorReceiveFailed = -50803,      /* no usable reply came */
  kErrorLibraryLoad = -52005,        /* a module or one of its entry points cannot be loaded */
  kErrorAbstractClass = -88306,      /* an interface class cannot be created or deleted */
  kErrorDriverVersion = -88716,      /* the driver's version on that host is not compatible */
  kErrorRemoteUnreachable = -88900,  /* the remote host cannot be reached */
  kErrorRemoteBadReply = -88902,     /* the remote host's reply is malformed */
  kErrorRemoteDisconnected = -88905, /* the connection to the remote host broke */
  kErrorWrongInterface = -89000,     /* an object made by class name lacks the wanted interface */

  kWarningClockWentBack = 50202, /* the clock reads earlier than it did at the start */
  kWarningReadPastEnd = 88800    /* a byte stream ended before the value did */
};
