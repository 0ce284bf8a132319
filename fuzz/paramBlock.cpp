// Parameter blocks posted by chassis and carriers: any bytes may arrive. A block that reads is written back to the same
// command and words.
#include <vector>

#include "devicetree/tPLOVParamBlock.h"
#include "fuzzing.h"

using nQZORVEX100::tPLOVParamBlock;
using nQZWELM100::tStatus2;

namespace {

// The command and the words, read through the block's cursor: a block of that many bytes holds fewer words than
// `bytes` / 4 + 1, and past the last word it gives 0, which is dropped from the end.
std::vector<u32> contentOf(tPLOVParamBlock& block, size_t bytes) {
  std::vector<u32> content{block.getField()};
  tStatus2 status;
  for (size_t read = 0; read < bytes / 4 + 1; ++read) content.push_back(block.readU32(status));
  while (content.size() > 1 && content.back() == 0) content.pop_back();
  _GUID past{};
  block.readGUID(past, status);
  nQZFuzz::require(past == _GUID{}, "past the last word comes the null GUID");
  nQZFuzz::require(status.ok(), "reading words reports nothing");
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPLOVParamBlock block;
  tStatus2 status;
  block.deserialize(data, static_cast<u32>(size), status);
  if (status.failed()) return 0;
  const std::vector<u32> content = contentOf(block, size);

  const u8* image = nullptr;
  u32 imageSize = 0;
  block.serialize(image, imageSize, status);
  tPLOVParamBlock again;
  again.deserialize(image, imageSize, status);
  nQZFuzz::require(status.ok(), "a block's own image reads");
  nQZFuzz::require(contentOf(again, imageSize) == content, "a block reads back as it was written");
  return 0;
}
