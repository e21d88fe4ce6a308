#pragma once

#include "content/shop/ShopTable.h"

#include <string>

class CardManager;
class Currency;
class ShopDatabase;

// The shop catalogue and the card and currency looks, built from the shop table.
struct ShopContent {
    static std::string TablePath();
    // A missing or broken table is logged and read as empty, so the catalogue reports its missing tabs.
    static ShopTable Read(const std::string& path);
    // The database object with one tab component per category, then the database itself.
    static ShopDatabase* Install(const ShopTable& table);
    static void Dress(CardManager& cards, const ShopTable& table);
    static void Dress(Currency& currency, const ShopTable& table);
};
