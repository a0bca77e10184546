#include "db/sandbox/TableData.h"

#include <cstdint>
#include <cstdlib>

namespace tamrel::sandbox {

std::string EncodeRow(const Row& row) {
    std::string out;
    for (const auto& v : row) {
        if (!v) {
            out += '\0';
            continue;
        }
        out += '\x01';
        uint32_t n = static_cast<uint32_t>(v->size());
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((n >> (8 * i)) & 0xff);
        out += *v;
    }
    return out;
}

Row DecodeRow(const std::string& bytes) {
    Row row;
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i++] == '\0') {
            row.emplace_back(std::nullopt);
            continue;
        }
        if (i + 4 > bytes.size())
            break;
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k)
            n |= uint32_t(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
        i += 4;
        if (i + n > bytes.size())
            break;
        row.emplace_back(bytes.substr(i, n));
        i += n;
    }
    return row;
}

std::vector<ColumnDef> LoadColumns(CStore& store, long long objectId) {
    std::vector<ColumnDef> cols;
    for (auto& r : store.Query("SELECT column_name, data_type, nullable, data_default FROM columns WHERE object_id = ? "
                               "ORDER BY column_id",
                               {std::to_string(objectId)}))
        cols.push_back({r[0].value_or(""), r[1].value_or(""), r[2].value_or("Y") == "Y", r[3]});
    return cols;
}

std::vector<std::pair<long long, Row>> VisibleRows(CStore& store, const CSessionState& session, long long objectId) {
    std::vector<std::pair<long long, Row>> rows;
    const PendingTable* pending = nullptr;
    auto it = session.pending.find(objectId);
    if (it != session.pending.end())
        pending = &it->second;
    for (auto& r :
         store.Query("SELECT rid, vals FROM rowdata WHERE object_id = ? ORDER BY rid", {std::to_string(objectId)})) {
        long long rid = std::atoll(r[0].value_or("0").c_str());
        if (pending && pending->deleted.count(rid))
            continue;
        if (pending) {
            auto upd = pending->updated.find(rid);
            if (upd != pending->updated.end()) {
                rows.emplace_back(rid, upd->second);
                continue;
            }
        }
        rows.emplace_back(rid, DecodeRow(r[1].value_or("")));
    }
    if (pending)
        for (size_t i = 0; i < pending->inserted.size(); ++i)
            rows.emplace_back(-static_cast<long long>(i) - 1, pending->inserted[i]);
    return rows;
}

void ApplyPending(CStore& store, CSessionState& session) {
    if (session.pending.empty())
        return;
    CStoreTxn txn(store);
    for (auto& [objectId, p] : session.pending) {
        std::string id = std::to_string(objectId);
        for (long long rid : p.deleted)
            store.Exec("DELETE FROM rowdata WHERE rid = ?", {std::to_string(rid)});
        for (auto& [rid, row] : p.updated)
            store.Exec("UPDATE rowdata SET vals = ? WHERE rid = ?", {EncodeRow(row), std::to_string(rid)});
        for (auto& row : p.inserted)
            store.Exec("INSERT INTO rowdata(object_id, vals) VALUES(?, ?)", {id, EncodeRow(row)});
        // The first row gives a deferred table, and the indexes on it, their segments.
        if (!p.inserted.empty())
            store.Exec("DELETE FROM deferred_segments WHERE object_id = ? OR object_id IN (SELECT i.object_id FROM "
                       "objects i JOIN objects t ON i.target_owner = t.owner AND i.target_name = t.object_name WHERE "
                       "i.object_type = 'INDEX' AND t.object_id = ?)",
                       {id, id});
    }
    txn.Commit();
    session.pending.clear();
}

} // namespace tamrel::sandbox
