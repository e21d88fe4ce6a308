# The layers, bottom to top: the engine, the game's layers, the program. Folders of one layer are joined by
# commas. A file may include its own layer or any below it, never one above (docs/architecture.md).
set(citybuilder_layers platform core services render "map,buildings,vehicles,progression" "hud,dialogs" game
    content app)
