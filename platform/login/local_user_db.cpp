#include "platform/login/local_user_db.h"

#include "core/coding.h"
#include "core/hashes.h"

namespace platform::login {

namespace {

constexpr std::string_view kMagic{"TOLMDB\x01", 7};
constexpr size_t kVerifierSize = 32;

std::string verifier(std::string_view database, std::string_view credential) {
  std::string text(database);
  text += '\n';
  text.append(credential);
  return velmo::md5_hex(text);
}

class reader {
 public:
  explicit reader(std::string_view b) : b_(b) {}
  bool take(size_t n, std::string_view& out) {
    if (b_.size() - at_ < n) return false;
    out = b_.substr(at_, n);
    at_ += n;
    return true;
  }
  bool u16(uint32_t& v) {
    std::string_view s;
    if (!take(2, s)) return false;
    v = velmo::decode_fixed16(s.data());
    return true;
  }
  bool u32(uint32_t& v) {
    std::string_view s;
    if (!take(4, s)) return false;
    v = velmo::decode_fixed32(s.data());
    return true;
  }
  bool text(std::string& out, size_t max) {
    uint32_t n = 0;
    std::string_view s;
    if (!u16(n) || n > max || !take(n, s)) return false;
    out.assign(s);
    return true;
  }
  size_t left() const { return b_.size() - at_; }

 private:
  std::string_view b_;
  size_t at_ = 0;
};

void put_text(std::string& out, std::string_view t) {
  velmo::put_fixed16(out, uint16_t(t.size()));
  out.append(t);
}

}  // namespace

local_db_read parse_local_user_db(std::string_view bytes, std::string_view database,
                                  std::string_view credential, std::vector<local_user>& users) {
  users.clear();
  if (bytes.size() > kMaxLocalDbBytes) return local_db_read::malformed;
  reader r(bytes);
  std::string_view magic, check;
  std::string name;
  uint32_t count = 0;
  if (!r.take(kMagic.size(), magic) || magic != kMagic || !r.text(name, 0xFFFF) ||
      !r.take(kVerifierSize, check) || !r.u32(count))
    return local_db_read::malformed;
  if (name != database || check != verifier(database, credential))
    return local_db_read::wrong_credential;
  // Every entry takes at least its three counts.
  if (count > r.left() / 6) return local_db_read::malformed;
  std::vector<local_user> read;
  read.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    local_user u;
    if (!r.text(u.server, kMaxLoginText) || !r.text(u.application, kMaxLoginText) ||
        !r.text(u.user, kMaxLoginText))
      return local_db_read::malformed;
    read.push_back(std::move(u));
  }
  if (r.left() != 0) return local_db_read::malformed;
  users = std::move(read);
  return local_db_read::ok;
}

std::string serialize_local_user_db(std::string_view database, std::string_view credential,
                                    const std::vector<local_user>& users) {
  std::string out(kMagic);
  put_text(out, database.substr(0, 0xFFFF));
  out += verifier(database.substr(0, 0xFFFF), credential);
  std::vector<const local_user*> kept;
  for (const local_user& u : users)
    if (u.server.size() <= kMaxLoginText && u.application.size() <= kMaxLoginText &&
        u.user.size() <= kMaxLoginText)
      kept.push_back(&u);
  velmo::put_fixed32(out, uint32_t(kept.size()));
  for (const local_user* u : kept) {
    put_text(out, u->server);
    put_text(out, u->application);
    put_text(out, u->user);
  }
  return out;
}

}  // namespace platform::login
