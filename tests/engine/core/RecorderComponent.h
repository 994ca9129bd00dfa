/*
 * Records lifecycle calls as "label.Hook" strings in one journal, in the order in which they
 * happen. Tests attach a Recorder, run frames, then compare Journal() directly or narrow it to one
 * hook with Only(). Clearing the journal between tests is left to the caller.
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"

namespace test_core {

// A static inside an inline function is a single object across all source files that include this
// header. The reference lets tests clear or edit it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public engine::MonoBehaviour {
 public:
  std::string label = "?";
  bool throwInUpdate = false;
  int updates = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Counted and noted before the throw, so a failing Update still leaves its trace.
    ++updates;
    Note("Update");
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Serialize(engine::Archive& ar) override { ar.Field("label", label); }

 private:
  void Note(const char* what) { Journal().push_back(label + "." + what); }
};

/// Filters the journal to the calls of one kind.
inline std::vector<std::string> Only(const std::string& hook) {
  std::vector<std::string> out;
  // The character before the hook must be a dot, so "Update" matches "a.Update" but not
  // "a.LateUpdate" or "a.FixedUpdate".
  for (auto& e : Journal())
    if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
        e[e.size() - hook.size() - 1] == '.')
      out.push_back(e);
  return out;
}

// Scene data can name the component only after this has run.
inline void RegisterTestComponents() { engine::ComponentRegistry::Instance().Register<Recorder>("Recorder"); }

}  // namespace test_core
