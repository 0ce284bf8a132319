#include "session/topLevelConfiguration.h"

#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"

namespace nQZORVEX100 {

tTopLevelConfiguration createTopLevelConfiguration(tTrelConfigurationImpl& session, const _GUID& configurationClass,
                                                   const _GUID& productClass,
                                                   nQZPlatform::tReferenceAttribute productLink, u32 offline,
                                                   tStatus2& status) {
  const IksvStorageEZPtr storage = session.currentStorage();
  tTopLevelConfiguration made;
  made.configuration = storage.create(configurationClass, status);
  made.configuration.set(kInstanceInUseAttribute, 1, status);
  made.configuration.set(kTopLevelAttribute, 1, status);

  _GUID product = kNullGUID;
  session.devices.createInstanceOfProduct(productClass, product, status);
  made.product = storage.open(product, status);
  made.product.set(kInstanceInUseAttribute, 0, status);
  if (offline != 0) markAsPhantom(made.product, status);
  made.configuration.set(productLink, made.product, status);
  return made;
}

}  // namespace nQZORVEX100
