/*
 * Hands out attack slots from one table per group. An enemy draws an identifier with AllocId,
 * calls Request before attacking and gives both identifier and slot back with FreeId. A granted
 * slot stays with its holder until FreeId, a lowered limit or Reset clears it, so an enemy that
 * leaves without FreeId keeps others out. Out-of-range groups and identifiers are stopped by
 * Assert.
 */
#include "actors/attack_slot_limiter.h"

#include "runtime/base/assert.h"

namespace {
AttackSlotLimiter* s_pLimiter = nullptr;
}  // namespace

AttackSlotLimiter::AttackSlotLimiter() {
  s_pLimiter = this;
  Reset();
  m_enabled = 1;
}

AttackSlotLimiter::~AttackSlotLimiter() {
  // Only the registered limiter clears the pointer, so destroying an older one leaves a newer one
  // reachable.
  if (s_pLimiter == this) s_pLimiter = nullptr;
}

AttackSlotLimiter& AttackSlotLimiter::Get() {
  Assert(s_pLimiter != nullptr, "AttackSlotLimiter: no limiter lives (the world makes it before the level's objects)");
  return *s_pLimiter;
}

AttackSlotLimiter* AttackSlotLimiter::GetInstance() { return s_pLimiter; }

AttackSlotLimiter::Group& AttackSlotLimiter::GroupFor(std::uint8_t group, const char* call) {
  Assert(group < kGroupCount, "AttackSlotLimiter::%s: group %u past 11", call, static_cast<unsigned>(group));
  return m_groups[group];
}

const AttackSlotLimiter::Group& AttackSlotLimiter::GroupFor(std::uint8_t group, const char* call) const {
  Assert(group < kGroupCount, "AttackSlotLimiter::%s: group %u past 11", call, static_cast<unsigned>(group));
  return m_groups[group];
}

void AttackSlotLimiter::CheckId(std::uint16_t id, const char* call) {
  Assert(id < kIdCount, "AttackSlotLimiter::%s: identifier %u past 19", call, static_cast<unsigned>(id));
}

void AttackSlotLimiter::Reset() {
  // Group 0 is never used and keeps its first state.
  for (std::uint8_t g = 1; g < kGroupCount; ++g) {
    SetLimit(1, g);
    Group& group = m_groups[g];
    for (Slot& slot : group.slots) slot = Slot{};
    group.idFree.fill(1);
  }
}

std::uint16_t AttackSlotLimiter::AllocId(std::uint8_t group) {
  Group& record = GroupFor(group, "AllocId");
  // Starts at 1 because 0 is kNoId, although Reset marks that entry free too.
  for (std::uint16_t id = 1; id < kIdCount; ++id) {
    if (record.idFree[id]) {
      record.idFree[id] = 0;
      return id;
    }
  }
  return kNoId;
}

void AttackSlotLimiter::SetLimit(std::uint8_t limit, std::uint8_t group) {
  Group& record = GroupFor(group, "SetLimit");
  Assert(limit <= kSlotCount, "AttackSlotLimiter::SetLimit: limit %u past 20", static_cast<unsigned>(limit));
  // Going from 3 to 1 empties slots 1 to 19, and their holders must request again. Slots past the
  // limit are thus already empty when it is raised. A limit of 0 blocks the whole group.
  if (limit < record.limit) {
    for (std::uint8_t i = limit; i < kSlotCount; ++i) record.slots[i] = Slot{};
  }
  record.limit = limit;
}

bool AttackSlotLimiter::Request(std::uint8_t group, std::uint16_t id) {
  Group& record = GroupFor(group, "Request");
  CheckId(id, "Request");
  // Off blocks holders too; they keep their slot for when it comes back on.
  if (!m_enabled || id == kNoId) return true;
  // Holders are looked for before free slots. With a limit of 2, identifier 5 in slot 1 and slot 0
  // just freed, a single pass would give 5 a second slot.
  for (std::uint8_t i = 0; i < record.limit; ++i) {
    const Slot& slot = record.slots[i];
    if (slot.holderGroup == group && slot.holderId == id) return false;
  }
  for (std::uint8_t i = 0; i < record.limit; ++i) {
    Slot& slot = record.slots[i];
    // Group 0 marks a free slot, which is why no enemy kind may use it.
    if (slot.holderGroup == 0) {
      slot.holderGroup = group;
      slot.holderId = id;
      return false;
    }
  }
  return true;
}

void AttackSlotLimiter::FreeId(std::uint8_t group, std::uint16_t id) {
  Group& record = GroupFor(group, "FreeId");
  CheckId(id, "FreeId");
  for (Slot& slot : record.slots) {
    if (slot.holderGroup == group && slot.holderId == id) slot = Slot{};
  }
  record.idFree[id] = 1;
}

std::uint8_t AttackSlotLimiter::GetLimit(std::uint8_t group) const { return GroupFor(group, "GetLimit").limit; }

std::uint16_t AttackSlotLimiter::GetSlotHolder(std::uint8_t group, std::uint8_t slot) const {
  const Group& record = GroupFor(group, "GetSlotHolder");
  Assert(slot < kSlotCount, "AttackSlotLimiter::GetSlotHolder: slot %u past 19", static_cast<unsigned>(slot));
  return record.slots[slot].holderId;
}
