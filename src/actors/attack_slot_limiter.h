// Keeps enemies of one kind from attacking all at once: each kind owns a group,
// each enemy draws an identifier in it and asks every frame for one of the group's
// few attack slots. Switching the limiter off blocks every attack of every group.
#pragma once

#include <array>
#include <cstdint>

class AttackSlotLimiter {
 public:
  static constexpr std::uint8_t kGroupCount = 12;
  static constexpr std::uint8_t kSlotCount = 20;
  // Identifiers run 1..19; 0 is "none left" and never gets a slot.
  static constexpr std::uint16_t kIdCount = 20;
  static constexpr std::uint16_t kNoId = 0;

  static constexpr std::uint8_t kGroupBat = 1;
  static constexpr std::uint8_t kGroupCart = 2;
  static constexpr std::uint8_t kGroupEliteGuard = 5;
  static constexpr std::uint8_t kGroupRat = 6;
  static constexpr std::uint8_t kGroupShieldGuard = 7;
  static constexpr std::uint8_t kGroupSpider = 8;
  static constexpr std::uint8_t kGroupWatermelon = 10;

  // Becomes the one instance the enemies reach through Get.
  AttackSlotLimiter();
  // Clears the instance, so a use after the world deleted it is a clear fatal.
  ~AttackSlotLimiter();
  AttackSlotLimiter(const AttackSlotLimiter&) = delete;
  AttackSlotLimiter& operator=(const AttackSlotLimiter&) = delete;

  // Fatal while no limiter lives.
  static AttackSlotLimiter& Get();
  // Null while no limiter lives.
  static AttackSlotLimiter* GetInstance();

  void Reset();
  // The lowest free identifier of the group, or kNoId when all 19 are taken.
  std::uint16_t AllocId(std::uint8_t group);
  // A lower limit frees the slots at and past it.
  void SetLimit(std::uint8_t limit, std::uint8_t group);
  // True = blocked; false = the caller holds a slot and may attack.
  bool Request(std::uint8_t group, std::uint16_t id);
  void FreeId(std::uint8_t group, std::uint16_t id);
  void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
  bool IsEnabled() const { return m_enabled != 0; }

  std::uint8_t GetLimit(std::uint8_t group) const;
  // The identifier holding the slot, 0 when free.
  std::uint16_t GetSlotHolder(std::uint8_t group, std::uint8_t slot) const;

 private:
  struct Slot {
    std::uint8_t holderGroup = 0;
    std::uint16_t holderId = 0;
  };
  struct Group {
    std::array<Slot, kSlotCount> slots{};
    std::uint8_t limit = 1;
    std::array<std::uint8_t, kIdCount> idFree{};
  };

  Group& GroupFor(std::uint8_t group, const char* call);
  const Group& GroupFor(std::uint8_t group, const char* call) const;
  static void CheckId(std::uint16_t id, const char* call);

  std::uint8_t m_enabled = 1;
  std::array<Group, kGroupCount> m_groups{};
};
