// The capability texts of a device, for programs of the flat interface that read no records. Built as wide text and
// converted once, so that a character that the code page lacks fails the whole text rather than one line of it.
#include <qzorvex/tCapabilityAccess.h>
#include <qzorvex/tTrelConfiguration.h>

#include "foundation/qznesk/stringUtilities.h"

namespace nQZORVEX100 {
namespace {

constexpr char16_t kEndOfLine = u'\n';
constexpr char16_t kAfterItem = u',';

void appendLine(std::u16string& text, std::u16string_view line) {
  text += line;
  text += kEndOfLine;
}

void appendList(std::u16string& text, const std::vector<tName>& items) {
  for (const tName& item : items) {
    text += item.exact();
    text += kAfterItem;
  }
  text += kEndOfLine;
}

std::u16string_view flag(u32 value) { return value != 0 ? u"1" : u"0"; }

void appendTriggers(std::u16string& text, std::u16string_view title, const tTriggeringCapabilitiesInfo& triggers) {
  appendLine(text, title);
  std::vector<tName> sources;
  triggers.getAnalogLevelTriggerSources(sources);
  appendList(text, sources);
  triggers.getAnalogWindowTriggerSources(sources);
  appendList(text, sources);
  triggers.getDigitalEdgeTriggerSources(sources);
  appendList(text, sources);
  triggers.getDigitalPatternTriggerSources(sources);
  appendList(text, sources);
}

void appendCapability(std::u16string& text, const tConfiguratorCapabilitiesInfo& capability) {
  appendLine(text, capability.kindName());
  u32 multipleChannels = 0;
  u32 sameChannelTwice = 0;
  capability.getSupportsMultipleChannelsInTask(multipleChannels);
  capability.getSupportsSamePhysicalChannelMultipleTimesInTask(sameChannelTwice);
  text += flag(multipleChannels);
  text += kAfterItem;
  appendLine(text, flag(sameChannelTwice));
  std::u16string program;
  capability.getAdvancedChannelConfigurationGlyphName(program);
  appendLine(text, program);
  capability.getAdvancedTaskConfigurationGlyphName(program);
  appendLine(text, program);
  tTriggeringCapabilitiesInfo triggers;
  capability.getStartTriggers(triggers);
  appendTriggers(text, u"start", triggers);
  capability.getStopTriggers(triggers);
  appendTriggers(text, u"stop", triggers);
}

void appendCounter(std::u16string& text, const tCounterCapabilitiesInfo& counter) {
  appendLine(text, counter.name);
  appendLine(text, counter.displayName);
  const std::string width = std::to_string(counter.width);
  appendLine(text, std::u16string(width.begin(), width.end()));
  for (const auto* list :
       {&counter.sourceTerminals, &counter.gateTerminals, &counter.outputTerminals, &counter.armStartTerminals,
        &counter.pauseTerminals, &counter.sampleClockTerminals, &counter.filterTerminals}) {
    appendList(text, *list);
  }
  for (const auto* line :
       {&counter.defaultSource, &counter.defaultGate, &counter.defaultOutput, &counter.defaultArmStart,
        &counter.defaultPause, &counter.defaultSampleClock, &counter.defaultFilter}) {
    appendLine(text, *line);
  }
}

constexpr tErrorUnit kUnit{"capabilityTexts"};

}  // namespace

void convertDeviceCapsToString(tTrelConfiguration* session, const _GUID& device, std::string& text, tStatus2& status) {
  guarded(status, [&] {
    if (session == nullptr) return kUnit.raise(status, kErrorNullArgument);
    std::vector<tConfiguratorCapabilitiesInfo> capabilities;
    session->getCapabilityAccess().getDeviceConfiguratorCapabilities(device, capabilities, status);
    std::u16string wide;
    for (const tConfiguratorCapabilitiesInfo& capability : capabilities) appendCapability(wide, capability);
    wideToNarrowString(wide, text, status);
  });
}

void convertCounterCapsToString(tTrelConfiguration* session, const _GUID& device, std::string& text, tStatus2& status) {
  guarded(status, [&] {
    if (session == nullptr) return kUnit.raise(status, kErrorNullArgument);
    std::vector<tCounterCapabilitiesInfo> counters;
    session->getCapabilityAccess().getDeviceCounterCapabilities(device, counters, status);
    std::u16string wide;
    for (const tCounterCapabilitiesInfo& counter : counters) appendCounter(wide, counter);
    wideToNarrowString(wide, text, status);
  });
}

}  // namespace nQZORVEX100
