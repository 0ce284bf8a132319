// The configuration object that the VELD, ZEB and TEDS areas keep for a piece of hardware that stands on its own, with
// the product instance that it links. Any thread.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include "foundation/operation.h"

namespace nQZORVEX100 {

class tTrelConfigurationImpl;

struct tTopLevelConfiguration {
  IksvObjectEZPtr configuration;
  IksvObjectEZPtr product;
};

// Makes, in the current storage, a top-level configuration of `configurationClass` that is in use, and an instance of
// `productClass` that it links under `productLink`. The instance is in use through the configuration only; of an
// offline configuration it is a phantom that stays. Once the status holds an error, the rest is left undone and what
// was not made is none. Running out of memory throws, so that the caller's guard gives its own line.
tTopLevelConfiguration createTopLevelConfiguration(tTrelConfigurationImpl& session, const _GUID& configurationClass,
                                                   const _GUID& productClass,
                                                   nQZPlatform::tReferenceAttribute productLink, u32 offline,
                                                   tStatus2& status);

}  // namespace nQZORVEX100
