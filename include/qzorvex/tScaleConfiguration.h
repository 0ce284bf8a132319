// The custom scales of a session: conversions between raw values and engineering units that users define and name.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// Every member works on the session's primary storage, never on an offline one. Edits are not written to the store as
// they are made: the first change to a scale copies it into a record that all sessions of the process share, later
// edits and reads go to that record, and saveCustomScale writes it back and ends the editing. Revert and finalize leave
// records as they are. A new scale is temporary until it is saved: other processes neither list it nor find it by its
// name. What a save writes reaches other processes with the session's save.
//
// Names are unique among scales, without regard to case. Besides the custom scales there are the listed scales that
// come with the installation: they can be found by name and listed, never changed.
#pragma once

#include <qzorvex/common.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

// What a scale does, and which pair of arrays holds its values. It is chosen when the scale is made.
using tScaleKind = i32;
// Forward coefficients [intercept, slope] and the reverse ones of the inverse line.
inline constexpr tScaleKind kScaleKindLinear = 10447;
// Two ranges of two ends each: the first range maps onto the second.
inline constexpr tScaleKind kScaleKindMapRanges = 10448;
// Forward and reverse coefficients, lowest power first.
inline constexpr tScaleKind kScaleKindPolynomial = 10449;
// Two lists of values.
inline constexpr tScaleKind kScaleKindTable = 10450;

class QZ_EXPORT tScaleConfiguration {
 public:
  explicit tScaleConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tScaleConfiguration(const tScaleConfiguration&) = delete;
  tScaleConfiguration& operator=(const tScaleConfiguration&) = delete;

  // --- Scales ---

  // A new temporary scale of that kind: a linear one maps with slope 1 and intercept 0, a map of ranges maps -10..10
  // onto -10..10, polynomial and table scales start empty. A temporary scale of this process that holds the name is
  // destroyed to make room. The name breaks a rule of names: that rule's code. An unknown kind:
  // kErrorUnknownScaleKind. Another scale, or a listed one, has the name: kErrorScaleNameTaken, naming it; so does a
  // scale that was found by the name but has been renamed since, which is never destroyed.
  void createCustomScale(const tName& name, tScaleKind kind, _GUID& scale, tStatus2& status);

  // Writes the scale to the store with its edits and ends its editing. The first form saves under the scale's own name
  // with no author, lock and delete states 0, and overwriting allowed; an empty name is the scale's own, and the forms
  // without `reset` take it as 1. With a name other than the scale's, a new saved scale of that name gets the scale's
  // values, and the scale itself is left as it was; find the copy by its name. Without `overwrite` a name that another
  // scale holds, or the scale's own once it has been saved, gives kErrorScaleNameTaken; with it, the scale that goes by
  // the new name is destroyed first (a listed one cannot be: kErrorNotACustomScale; one found by the name but renamed
  // since: kErrorScaleNameTaken). With `reset` 1 the scale's state stream is emptied to one zero byte. An object that
  // is no custom scale: kErrorNotACustomScale. When writing fails, the scale keeps its edits for another try.
  void saveCustomScale(const _GUID& scale, tStatus2& status);
  void saveCustomScale(const _GUID& scale, const tName& name, const tName& author, u32 lockState, u32 deleteState,
                       u32 overwrite, tStatus2& status);
  void saveCustomScale(const _GUID& scale, const tName& name, const tName& author, u32 lockState, u32 deleteState,
                       u32 overwrite, u32 reset, tStatus2& status);

  // Deletes the scale, saved or temporary, and drops its edits. An object that is no custom scale:
  // kErrorNotACustomScale, and nothing is deleted.
  void destroyCustomScale(const _GUID& scale, tStatus2& status);

  // The scale, listed or custom, that has the name, and its narrow name. None: kErrorUnknownScale, naming it, and the
  // outputs are left alone.
  void getScaleByName(const tName& name, _GUID& scale, std::string& narrowName, tStatus2& status);

  // Renames the scale in its edits; the store has the new name once the scale is saved. A temporary scale of this
  // process that holds the name is destroyed to make room; renaming a scale to the name that it has changes its case
  // alone. The name breaks a rule of names: that rule's code. The scale cannot be opened or is no custom scale:
  // kErrorCannotRenameScale. Another scale has the name: kErrorScaleNameTaken, also when the scale found by the name
  // has been renamed since.
  void setScaleName(const _GUID& scale, const tName& name, tStatus2& status);
  // The name that it is being edited under, else the stored one.
  void getScaleName(const _GUID& scale, tName& name, tStatus2& status);

  // The saved scales and this process's temporary ones, in order of creation; with `includeListed` also the listed
  // scales after them, in their order.
  void getAllScales(u32 includeListed, std::vector<_GUID>& scales, tStatus2& status);

  // --- Values ---
  //
  // Setters change only the scale's edits. Getters read the edits while there are some, else the store. The members
  // of one kind give kErrorWrongScaleKind for a scale of another. Nothing checks the lengths of the arrays given; the
  // linear getter reads two forward values, the map-ranges getter two values of each array, and an array with fewer
  // gives kErrorInconsistent.
  // No object with the GUID: kErrorObjectMissing.

  // Also the reverse line: [-(intercept / slope), 1 / slope], or [0, 0] for slope 0.
  void setLinearScaleAttributes(const _GUID& scale, f64 slope, f64 intercept, tStatus2& status);
  void getLinearScaleAttributes(const _GUID& scale, f64& slope, f64& intercept, tStatus2& status);
  void setPolyScaleAttributes(const _GUID& scale, const std::vector<f64>& forward, const std::vector<f64>& reverse,
                              tStatus2& status);
  void getPolyScaleAttributes(const _GUID& scale, std::vector<f64>& forward, std::vector<f64>& reverse,
                              tStatus2& status);
  void setTableScaleAttributes(const _GUID& scale, const std::vector<f64>& first, const std::vector<f64>& second,
                               tStatus2& status);
  void getTableScaleAttributes(const _GUID& scale, std::vector<f64>& first, std::vector<f64>& second, tStatus2& status);
  // The range a..b maps onto c..d.
  void setMapRangesScaleAttributes(const _GUID& scale, f64 a, f64 b, f64 c, f64 d, tStatus2& status);
  void getMapRangesScaleAttributes(const _GUID& scale, f64& a, f64& b, f64& c, f64& d, tStatus2& status);

  // Of a scale of any kind; stored and given back unchanged.
  void setScaleEngineeringUnits(const _GUID& scale, const tName& units, tStatus2& status);
  void getScaleEngineeringUnits(const _GUID& scale, tName& units, tStatus2& status);
  void setScaleRawUnits(const _GUID& scale, i32 first, i32 second, tStatus2& status);
  void getScaleRawUnits(const _GUID& scale, i32& first, i32& second, tStatus2& status);
  void setScaleDescription(const _GUID& scale, const tName& text, tStatus2& status);
  void getScaleDescription(const _GUID& scale, tName& text, tStatus2& status);

  // What the last save recorded. A scale that has never been saved has none: kErrorUnknownScale, naming it.
  void getScaleAuthor(const _GUID& scale, tName& author, tStatus2& status);
  void getScalePandrelLockState(const _GUID& scale, u32& state, tStatus2& status);
  void getScalePandrelDeleteState(const _GUID& scale, u32& state, tStatus2& status);

  // The stored kind; any other number for an object that is no custom scale of a known kind.
  void getScaleType(const _GUID& scale, tScaleKind& kind, tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
