// What the remote-call client takes from another host: the result code, the reply and the external form of the
// host's status. A failing result always reaches the caller with that code, whatever came with it.
#include <fuzzer/FuzzedDataProvider.h>
#include <qzorvex/tRemoteORVEXListener.h>

#include <memory>

#include "fuzzing.h"
#include "session/tStatus2NetworkProxy.h"
#include "support/scriptedHost.h"

using nQZWELM100::tStatus2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const u32 operation = input.ConsumeIntegralInRange<u32>(0, 4);
  const i32 transport = input.ConsumeBool() ? 0 : nQZPlatform::kHostReplyMalformed;
  // Most codes that hosts send are their failures, so they come first; other numbers stay within reach.
  const i32 code = input.ConsumeBool() ? input.ConsumeIntegral<i32>() : -input.ConsumeIntegralInRange<i32>(0, 300000);
  std::vector<u8> reply = input.ConsumeBytes<u8>(input.ConsumeIntegralInRange<size_t>(0, 1200));
  std::vector<u8> status = input.ConsumeRemainingBytes<u8>();

  nQZORVEX100::tStatus2NetworkProxy proxy(
      std::make_unique<nQZTest::tScriptedHost>(transport, code, std::move(reply), status));
  u8 answer[nQZORVEX100::kRemoteResourcesCapacity];
  u32 answered = 0;
  tStatus2 result;
  proxy.invoke(nullptr, 0, answer, sizeof answer, answered, operation, 0, result);
  if (transport != 0) {
    nQZFuzz::require(result.code() == transport, "a failed transport is the caller's code");
  } else if (code < 0) {
    nQZFuzz::require(result.code() == code, "a host's failure is the caller's code");
  }
  nQZFuzz::require(answered <= sizeof answer, "no more is answered than the caller can take");
  return 0;
}
