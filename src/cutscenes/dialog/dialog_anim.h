// The frame of a box: a box entity and a tail entity, owned, ticked and drawn fixed
// to the view (zero camera offset).
#pragma once

namespace K2d {
class Env;
class EntityAnim;
}  // namespace K2d

namespace Tlbx {

class DialogAnim {
 public:
  explicit DialogAnim(K2d::Env* env) : m_pEnv(env) {}
  virtual ~DialogAnim();
  DialogAnim(const DialogAnim&) = delete;
  DialogAnim& operator=(const DialogAnim&) = delete;

  void SetBox(K2d::EntityAnim* box, bool deleteOld);
  void SetTail(K2d::EntityAnim* tail, bool deleteOld);
  K2d::EntityAnim* GetBox() const { return m_pBox; }
  K2d::EntityAnim* GetTail() const { return m_pTail; }
  K2d::Env* GetEnv() const { return m_pEnv; }

  void Update();
  // Entities with the hidden flag are skipped.
  void Draw();
  // Forgets both entities without deleting them.
  void Clear() { m_pBox = m_pTail = nullptr; }

 private:
  K2d::Env* m_pEnv;
  K2d::EntityAnim* m_pBox = nullptr;
  K2d::EntityAnim* m_pTail = nullptr;
};

}  // namespace Tlbx
