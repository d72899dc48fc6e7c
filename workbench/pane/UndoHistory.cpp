/*
 * Keeps, for each attached editor, a stack of documents to undo to and a stack to redo to, all
 * charged against one byte limit. A replaced document enters through recordReplaced; undo and redo
 * then trade it with the one on show, so a step holds whichever document is out of view. One
 * counter numbers the steps of all editors, which lets trimming find the oldest across panes.
 * Editors must be attached first: calls for an unknown one do nothing.
 */
#include "workbench/pane/UndoHistory.h"

#include "workbench/pane/PaneEditor.h"

#include <algorithm>

namespace molvek {

UndoHistory::UndoHistory(QObject* parent) : QObject(parent) {}

UndoHistory::~UndoHistory() {
  for (Track& track : tracks_) {
    for (Step& step : track.undo) release(track, step);
    for (Step& step : track.redo) release(track, step);
    track.editor->detachHistory();
  }
}

void UndoHistory::setLimit(std::int64_t bytes) {
  // A negative limit counts as 0, under which nothing that takes bytes is kept.
  limit_ = std::max<std::int64_t>(bytes, 0);
  fitLimit(0);
}

std::int64_t UndoHistory::heldBytes() const {
  std::int64_t held = 0;
  for (const Track& track : tracks_) {
    // The text on show is not counted, only its editor's own history; a kept document counts with
    // both its text and its history.
    held += track.editor->ownUndoBytes();
    for (const auto* steps : {&track.undo, &track.redo}) {
      for (const Step& step : *steps) held += step.document.bytes + step.document.own_undo_bytes;
    }
  }
  return held;
}

UndoHistory::Group::Group(UndoHistory& history) : history_(history), outer_(history.group_) {
  // A nested group joins the outer one. With serial_ at 4, the outer group becomes 5 and its first
  // step gets serial 6; an inner group leaves 5 in place, and its end restores 5, not 0.
  if (outer_ == 0) history_.group_ = ++history_.serial_;
}

UndoHistory::Group::~Group() { history_.group_ = outer_; }

void UndoHistory::attach(PaneEditor& editor) {
  if (trackOf(editor) == nullptr) tracks_.push_back(Track{&editor, {}, {}});
}

void UndoHistory::detach(PaneEditor& editor) {
  Track* track = trackOf(editor);
  if (track == nullptr) return;
  for (Step& step : track->undo) release(*track, step);
  for (Step& step : track->redo) release(*track, step);
  // The erase shifts later tracks, so Track pointers must not be kept across a detach.
  tracks_.erase(tracks_.begin() + (track - tracks_.data()));
}

void UndoHistory::recordReplaced(PaneEditor& editor, HeldDocument previous) {
  Track* track = trackOf(editor);
  if (track == nullptr) return;
  clearRedo(*track);
  track->undo.push_back(Step{++serial_, group_, previous});
  // Passing the new serial lets fitLimit tell whether this very step had to go.
  fitLimit(serial_);
}

void UndoHistory::noteEdited(PaneEditor& editor, std::int64_t undo_bytes) {
  Track* track = trackOf(editor);
  if (track == nullptr) return;
  clearRedo(*track);
  if (undo_bytes > 0) fitLimit(0);
}

bool UndoHistory::canUndo(const PaneEditor& editor) const {
  const Track* track = trackOf(editor);
  return track != nullptr && !track->undo.empty();
}

bool UndoHistory::canRedo(const PaneEditor& editor) const {
  const Track* track = trackOf(editor);
  return track != nullptr && !track->redo.empty();
}

void UndoHistory::undo(PaneEditor& editor) { replay(editor, &Track::undo, &Track::redo, &PaneEditor::canUndoOwn); }

void UndoHistory::redo(PaneEditor& editor) { replay(editor, &Track::redo, &Track::undo, &PaneEditor::canRedoOwn); }

// The last step of the editor's `from` side, moved to its `to` side, and the
// same step of the other panes of its group, where it is their next one too
// (`own_first`: not while a pane has edits of its own to replay first).
void UndoHistory::replay(PaneEditor& editor, std::vector<Step> Track::*from, std::vector<Step> Track::*to,
                         bool (PaneEditor::*own_first)() const) {
  Track* track = trackOf(editor);
  if (track == nullptr || (track->*from).empty()) return;
  // Read before the swap, which pops this step off `from`.
  const std::uint64_t group = (track->*from).back().group;
  swapStep(*track, track->*from, track->*to);
  for (Track& other : tracks_) {
    // Group 0 must be excluded, or unrelated ungrouped steps in other panes would match each
    // other.
    if (group != 0 && &other != track && !(other.*from).empty() && (other.*from).back().group == group &&
        !(other.editor->*own_first)())
      swapStep(other, other.*from, other.*to);
  }
  fitLimit(0);
}

UndoHistory::Track* UndoHistory::trackOf(const PaneEditor& editor) {
  auto found = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.editor == &editor; });
  return found == tracks_.end() ? nullptr : &*found;
}

const UndoHistory::Track* UndoHistory::trackOf(const PaneEditor& editor) const {
  return const_cast<UndoHistory*>(this)->trackOf(editor);
}

void UndoHistory::swapStep(Track& track, std::vector<Step>& from, std::vector<Step>& to) {
  Step step = from.back();
  from.pop_back();
  // The current document must be held before the other is shown. The step keeps its serial and
  // group, so a later redo still finds its partners.
  HeldDocument current = track.editor->holdDocument();
  track.editor->showDocument(step.document);
  step.document = current;
  to.push_back(step);
}

void UndoHistory::release(Track& track, Step& step) {
  track.editor->releaseDocument(step.document);
  // Clears the handle once the editor has let go of it; the caller still has to remove the step.
  step.document = HeldDocument{};
}

void UndoHistory::clearRedo(Track& track) {
  for (Step& step : track.redo) release(track, step);
  track.redo.clear();
}

void UndoHistory::fitLimit(std::uint64_t newest) {
  bool newest_dropped = false;
  while (heldBytes() > limit_) {
    const std::uint64_t dropped = dropOldestStep();
    // 0 means no step is left; real serials start at 1, so a `newest` of 0 never matches.
    if (dropped == 0) break;
    newest_dropped = newest_dropped || dropped == newest;
  }
  // Nothing kept is left to drop: an editor's own history of its current
  // document is what is too big, the biggest first.
  std::vector<Track*> by_own_size;
  for (Track& track : tracks_) by_own_size.push_back(&track);
  std::sort(by_own_size.begin(), by_own_size.end(),
            [](const Track* a, const Track* b) { return a->editor->ownUndoBytes() > b->editor->ownUndoBytes(); });
  for (Track* track : by_own_size) {
    if (heldBytes() <= limit_) break;
    track->editor->forgetOwnUndo();
    newest_dropped = true;
  }
  if (newest_dropped) emit changeNotKept();
}

// The oldest step that can be undone; or, when none is left, the step
// farthest ahead that can be redone. Returns its serial, 0 when none is left.
std::uint64_t UndoHistory::dropOldestStep() {
  Track* oldest = nullptr;
  for (Track& track : tracks_) {
    // Within a track, undo serials rise from front to back, so comparing the fronts is enough.
    if (!track.undo.empty() && (oldest == nullptr || track.undo.front().serial < oldest->undo.front().serial))
      oldest = &track;
  }
  std::vector<Step>* steps = oldest != nullptr ? &oldest->undo : nullptr;
  if (steps == nullptr) {
    for (Track& track : tracks_) {
      if (!track.redo.empty()) {
        oldest = &track;
        steps = &track.redo;
        break;
      }
    }
  }
  if (steps == nullptr) return 0;
  // In a redo stack the front was undone first: undoing 5, then 3 leaves [5, 3], so 5 goes and 3
  // can still be redone.
  const std::uint64_t serial = steps->front().serial;
  release(*oldest, steps->front());
  steps->erase(steps->begin());
  return serial;
}

}  // namespace molvek
