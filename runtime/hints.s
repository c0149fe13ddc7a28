; The bars that tell a person where they are and what the buttons do: the menu's title and its
; button hints, the keyboard's hints above the keys, the end screen's hint. Each is a full screen
; row drawn with inverted tiles, so it stands apart from a program's text. Everything that draws
; one goes through HintBar, but the keyboard's turns: FrameView (video.s) stores those tiles itself,
; in the vertical blank, where VRAM needs no wait and the cells keep the accent HintBar gave them.

	.module hints
	.include "hardware.inc"
	.include "memory.inc"

	.globl HintBar, HintTile
	.globl MenuTitleBar, MenuHintBar, KeyboardHintBar, KeyboardHintKeys, EndHintMenu, EndHintAgain
	.globl VramPut, VramSetAttributes

	.area _CODE

; HintBar: draws a bar of SCREEN_COLUMNS tiles, on a colour model in the accent. Takes DE = its
; text (SCREEN_COLUMNS bytes: glyphs and TILE_* symbols), HL = map address. Leaves HL past the bar.
; Clobbers AF, BC, DE.
HintBar:
	push hl
	ld a,#ATTR_ACCENT
	ld c,#SCREEN_COLUMNS
	call VramSetAttributes
	pop hl
	ld c,#SCREEN_COLUMNS
1$:	ld a,(de)
	inc de
	call HintTile
	dec c
	jr nz,1$
	ret

; HintTile: draws one tile of a bar (in its accent, which HintBar gave the cells). Takes A = glyph or symbol, HL = map address. Leaves HL + 1.
; Clobbers F, B.
HintTile:
	add a,#TILE_INVERT
	jp VramPut

; The texts, each exactly a screen row wide.
	.macro BAR_TEXT_END start
	CHECK_EQUAL ^/. - start/, SCREEN_COLUMNS, Check_failed_a_hint_bar_is_not_a_screen_row_wide
	.endm

; The menu's title: the cartridge's title and the number of programs are written over it (menu.s).
MenuTitleBar:
	.ascii "            programs"
	BAR_TEXT_END MenuTitleBar
MenuHintBar:
	.ascii " "
	.db TILE_UP_ARROW, TILE_DOWN_ARROW
	.ascii " choose    A run "
	BAR_TEXT_END MenuHintBar
; The keyboard's two bars take turns (FrameView): the buttons that end a line, then those that
; type and take back a key.
KeyboardHintBar:
	.ascii " START:"
	.db TILE_NEWLINE_KEY
	.ascii " SELECT:END "
	BAR_TEXT_END KeyboardHintBar
KeyboardHintKeys:
	.ascii " A:type    B:delete "
	BAR_TEXT_END KeyboardHintKeys
EndHintMenu:
	.ascii " A: back to the menu"
	BAR_TEXT_END EndHintMenu
EndHintAgain:
	.ascii " A: run it again    "
	BAR_TEXT_END EndHintAgain
