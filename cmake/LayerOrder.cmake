# The game's layers, bottom to top; folders of one layer are joined by commas. A file may include the
# engine and its own layer or any below it, never one above (docs/architecture.md).
set(citybuilder_layers core services render "map,buildings,vehicles,progression" "hud,dialogs" game content)
