/* The status codes of the library, beside the general ones of <qzplatform/codes.h>. Valid C99.
 * Where one number serves different conditions, it has a name for each. */
#pragma once

#include <qzplatform/codes.h>

enum {
  /* Names and text */
  kErrorEmptyName = -200467,          /* the name is empty */
  kErrorForbiddenCharacter = -200552, /* the name holds a character that its kind forbids */
  kErrorLeadingSpace = -200553,       /* the name begins with a space */
  kErrorTrailingSpace = -200554,      /* the name ends with a space */
  kErrorLeadingUnderscore = -200555,  /* the name begins with '_' */
  kErrorNameTooLong = -201337,        /* an identifier has 255 characters or more */
  kErrorWideToNarrow = -200810,       /* text cannot be converted to the code page */
  kErrorNarrowToWide = -200811,       /* text cannot be converted from the code page */
  kErrorIniFileMissing = -201017,     /* an INI file does not exist */
  kErrorIniMalformedNumber = -201056, /* an INI item is not a number of the wanted kind */
  kErrorIniFailure = -201060,         /* any other failure of an INI text */

  /* Objects and classes */
  kErrorInconsistent = -223805,          /* the configuration or the catalogue is not as it must be */
  kErrorBufferTooSmall = -223806,        /* the result does not fit the caller's buffer */
  kErrorNoStorage = -223806,             /* the session has no storage to work on */
  kErrorNotFound = -223807,              /* there is no such object of the kind asked for */
  kErrorNameTaken = -223808,             /* another object holds the identifier */
  kErrorWrongKind = -223813,             /* the object or model is not of a kind that the operation works on */
  kErrorUnknownClass = -201274,          /* no capability file declares the class */
  kErrorOldCapabilityFile = -223834,     /* a capability file lacks an entry point */
  kErrorClassAttributeMissing = -223835, /* neither the class nor one above it has the attribute */

  /* Devices, channels, accessories and buses */
  kErrorUnknownChannel = -200170,     /* the device has no physical channel of that name */
  kErrorNoBus = -200197,              /* the device has no bus object */
  kErrorUnknownDevice = -200220,      /* no device or chassis has the identifier */
  kErrorNotABusChannel = -200430,     /* the channel cannot be one of several in a component */
  kErrorSimulationMismatch = -201205, /* simulated and real devices cannot share a bus */
  kErrorAlreadyOnBus = -223809,       /* the device is on a bus already */
  kErrorCannotJoinBus = -223810,      /* the device cannot join a bus */
  kErrorMixedExperts = -223820,       /* the channels of a component belong to different experts */
  kErrorNoSuchConnector = -223829,    /* the device has no connector of that number */
  kErrorNoSuchSetting = -223832,      /* the accessory has no such setting */

  /* Networked devices */
  kErrorNetworkTimeout = -201250,    /* the device did not answer in time */
  kErrorHostNotFound = -201251,      /* no such device or host was found */
  kErrorHostUnreachable = -201252,   /* there is no way to the host */
  kErrorNetworkFailure = -201253,    /* the network is down, or failed in another way */
  kErrorSerialMismatch = -201254,    /* the device at that address has another serial number */
  kErrorProductMismatch = -201271,   /* the device at that address is another product */
  kErrorNoNetworkSettings = -200452, /* the device lacks the objects of its network settings */
  kErrorFirmwareTooLarge = -200962,  /* the firmware file is too large to send */
  kErrorNoProductNumber = -201246,   /* a networked device was described without its product number */
  kErrorUnknownProduct = -201247,    /* no class has that product number */
  kErrorUploadTooLarge = -201277,    /* the configuration and its files are too large to send */
  kErrorUnusableReply = -201401,     /* a device's reply cannot be used, or its address cannot be resolved */
  kErrorBadPortName = -201449,       /* a port's name is not of the form device/portN */

  /* Chassis */
  kErrorAddressTaken = -223809,              /* the communicator already drives something at that address */
  kErrorNoSuchTerminalBlock = -223814,       /* no terminal-block model has that ID */
  kErrorNoSuchSlot = -223815,                /* the slot lies beyond the last one */
  kErrorAddressOutOfRange = -223833,         /* a chassis address is 32 or more */
  kErrorDaisyChainIndexOutOfRange = -223810, /* a daisy-chain index is 8 or more */
  kErrorUnknownExcitationType = -223816,     /* the module has no excitation of that type */
  kErrorDuplicateChassisID = -223819,        /* several chassis have the ID */
  kErrorNoCommunicator = -223824,            /* no communicator is chosen for the chassis */
  kErrorNoDigitizer = -223825,               /* an analog-input module has no digitizer */
  kErrorNothingToUse = -223826,              /* no slot holds a module, or nothing is cabled where that is needed */
  kErrorCommunicatorAbsent = -223827,        /* the communicator of the chassis is not present */

  /* Carriers and sensors */
  kErrorMalformedTEDS = -200753,          /* the bit stream is not a valid data sheet */
  kErrorModuleDoesNotFit = -223818,       /* the slot does not take that kind of module */
  kErrorSingleStageInUpperSlot = -223822, /* a single-stage module sits in an upper slot */
  kErrorNoFirstStage = -223823,           /* a second stage has no first stage in the slot below */

  /* Scales */
  kErrorScaleNameTaken = -200356,    /* another scale has the name */
  kErrorUnknownScale = -200378,      /* no scale has the name, or the scale has not been saved */
  kErrorWrongScaleKind = -200601,    /* the scale is of another kind */
  kErrorCannotRenameScale = -223810, /* the object to rename cannot be opened, or is no custom scale */
  kErrorNotACustomScale = -223811,   /* the object is no custom scale */
  kErrorUnknownScaleKind = -223811,  /* no scale is of that kind */

  /* Switches and items */
  kErrorNotASwitch = -200069 /* the object is no switch */
};
