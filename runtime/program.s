; A program's run, from the menu's choice to the end screen: RunProgram gives it a fresh console,
; keyboard line and tape, finds its entry in the database (EntryRecord), picks the handler page
; it runs on (CodeInOneBank) and starts the interpreter (interpreter.s); OP_END leads to
; ProgramEnd, which shows "[end]" and goes back to the menu.

	.module program
	.include "hardware.inc"
	.include "memory.inc"
	.include "dispatch.inc"

	.globl RunProgram, ProgramEnd, ClearTape, EntryRecord
	.globl KeyboardReset, ConsoleEndLine, ConsolePrint, ConsoleReset, ConsoleNewline, ConsoleRowAway
	.globl LcdOff, LcdOn, ClearBgMap, NextPresses, DropPresses, HintBar, EndHintMenu, EndHintAgain, MenuShow, SerialDrain

	.area _CODE

; RunProgram: runs one program of the database with a fresh console, keyboard line and tape.
; Takes HL = 0-based program index. Never returns (OP_END leads to ProgramEnd).
RunProgram:
	ld sp,#STACK_TOP
	push hl
	inc hl
	ld a,l
	ldh (hProgramNumber),a
	ld a,h
	ldh (hProgramNumberHigh),a
	call LcdOff
	call ClearBgMap
	call ConsoleReset
	call KeyboardReset
	call LcdOn
	call ClearTape
	; A press made while the menu or the end screen gave way to the program (the colour models'
	; tape takes some frames to clear) was meant for them: the keyboard must not type it.
	call DropPresses
	pop hl
	push hl
	call EntryRecord
	; The fields are read front to back: the entry address (high, low), then the bank.
	CHECK_AT_MOST ^/RECORD_ENTRY_OFFSET + 2/, RECORD_BANK_OFFSET, Check_failed_RunProgram_reads_the_bank_after_the_entry_address
	.rept RECORD_ENTRY_OFFSET
	inc hl
	.endm
	ld a,(hl+)
	ld d,a
	ld a,(hl+)
	ld e,a
	.rept RECORD_BANK_OFFSET - (RECORD_ENTRY_OFFSET + 2)
	inc hl
	.endm
	ld a,(hl)
	ldh (hBank),a
	pop hl
	; The program's run, as the tools count it, takes in the choice of its handler page.
	ld a,#STATE_RUNNING
	ldh (hRuntimeState),a
	; A ROM-only image (cartridge type 0) has a single code bank, always in view, and no bank
	; register.
	ld a,(CARTRIDGE_TYPE)
	or a
	jr z,2$
	ldh a,(hBank)
	ld (rROMB),a
	; An entry that holds a bank switch stands in for the first instruction, which lies at
	; the start of the next bank.
	ld a,(de)
	cp #OP_BANK_SWITCH
	jr nz,1$
	inc de
	ld a,(de)
	ld de,#BANK_WINDOW
	ldh (hBank),a
	ld (rROMB),a
1$:	call CodeInOneBank
	ld h,#HANDLER_PAGE_BANKED
	jr nc,3$
2$:	ld h,#HANDLER_PAGE_ONE_BANK
	; A colour model's tape has its own pages, at one distance from the DMG's.
3$:	ldh a,(hModel)
	or a
	jr z,4$
	ld a,h
	add a,#HANDLER_PAGES_COLOUR
	ld h,a
	; Cell 0 in BC, the first instruction in DE, the page in H: the interpreter's registers.
4$:	ld bc,#TAPE_START
	DISPATCH

; EntryRecord: finds a record of the file database at DATABASE_BASE, which holds (entry count -
; 1), high byte first, then records of DATABASE_RECORD_SIZE bytes whose fields lie at the
; RECORD_*_OFFSETs, addresses high byte first (compiler_constants.inc, from the compiler's writer).
; Takes HL = 0-based entry index. Leaves HL = address of its database record. Clobbers DE.
EntryRecord:
	; index * 5: the shifts and the add below are written for that record size.
	CHECK_EQUAL DATABASE_RECORD_SIZE, 5, Check_failed_EntryRecord_multiplies_by_5_not_by_DATABASE_RECORD_SIZE
	ld d,h
	ld e,l
	add hl,hl
	add hl,hl
	add hl,de
	ld de,#DATABASE_BASE + DATABASE_HEADER_SIZE
	add hl,de
	ret

; CodeInOneBank: tells whether a program's code lies in the selected bank, so that it can run on
; the handler page whose loop jumps ignore banks. The image has several code banks. The programs
; lie one after another, and a program that goes on into the next bank has a bank switch before
; its OP_END. So a program with a next one lies in one bank exactly when the next one's entry
; does: about 60 M-cycles. The last program, alone, fills every code bank of the image. Else it
; lies in one bank unless the image has a code bank after its first: the fixer pads the image
; with zero bytes to 2 << (ROM size code) banks, and a code bank starts with two bytes that are
; not both zero (an OP_RIGHT is never followed by another: the compiler folds runs). About 70
; M-cycles.
; Takes HL = 0-based program index, DE = its first instruction in bank hBank.
; Leaves carry set when the code lies in one bank, DE unchanged. Clobbers AF, HL.
CodeInOneBank:
	ldh a,(hEntryLastLow)
	cp l
	jr nz,1$
	ldh a,(hEntryLastHigh)
	cp h
	jr nz,1$
	or l
	ret z
	jr 2$
1$:	inc hl
	push de
	call EntryRecord
	pop de
	.rept RECORD_BANK_OFFSET
	inc hl
	.endm
	ld a,(hl)
	ld hl,#hBank
	cp (hl)
	scf
	ret z
	ccf
	ret
	; The last program, not alone: is bank hBank + 1 in the image, and code?
2$:	ldh a,(hBank)
	inc a
	scf
	ret z
	ld l,a
	ld a,(CARTRIDGE_ROM_SIZE)
	inc a
	ld h,a
	ld a,l
3$:	srl a
	dec h
	jr nz,3$
	or a
	scf
	ret nz
	ld a,l
	ld (rROMB),a
	ld hl,#BANK_WINDOW
	ld a,(hl+)
	or (hl)
	ldh a,(hBank)
	ld (rROMB),a
	scf
	ret z
	ccf
	ret

	CHECK_EQUAL OP_RIGHT, 0, Check_failed_CodeInOneBank_needs_OP_RIGHT_to_be_0

; ClearTape: sets every tape cell to 0: on the DMG WRAM, on a colour model banks 7..2 at the
; window, then bank 1 with bank 0 below it, which leaves SVBK at 1 for cell 0. 2.1 M-cycles a
; cell: 17,000 on the DMG, 68,000 on a colour model.
; Clobbers AF, D, HL.
ClearTape:
	ld d,#1
	ld hl,#TAPE_START
	ldh a,(hModel)
	or a
	jr z,3$
	ld d,#TAPE_WINDOW_LAST_BANK
1$:	ld a,d
	ldh (rSVBK),a
	ld hl,#TAPE_START
	dec a
	jr z,3$
	ld hl,#TAPE_WINDOW
3$:	xor a
2$:	.rept CLEAR_STORES
	ld (hl+),a
	.endm
	; The tape ends at 0xE000, the first address with bit 5 of the high byte set.
	bit 5,h
	jr z,2$
	dec d
	jr nz,1$
	ret

CLEAR_STORES = 64
	CHECK_EQUAL ^/0x1000 % CLEAR_STORES/, 0, Check_failed_ClearTape_stores_a_whole_number_of_times_a_bank

; ProgramEnd: once the serial port has sent every byte, shows "[end]" on a line of its own and
; below it a hint bar, then waits for START or A to go back to the menu; with a single program,
; to run it again. Never returns.
; The lines the hint bar takes to draw, some 1,300 M-cycles on the DMG, 2,800 on a colour model:
; it is drawn whole between two frames.
END_BAR_LINES = 16
ProgramEnd:
	ld sp,#STACK_TOP
	call SerialDrain
	call ConsoleEndLine
	ld hl,#EndText
	call ConsolePrint
	call ConsoleNewline
	ldh a,(hEntryLastHigh)
	ld b,a
	ldh a,(hEntryLastLow)
	or b
	ld de,#EndHintAgain
	jr z,1$
	ld de,#EndHintMenu
1$:	push de
	ld e,#END_BAR_LINES
	call ConsoleRowAway
	pop de
	ldh a,(hCursorHigh)
	ld h,a
	ldh a,(hCursorLow)
	ld l,a
	call HintBar
	call DropPresses
	ld a,#STATE_ENDED
	ldh (hRuntimeState),a
2$:	call NextPresses
	and #PAD_START | PAD_A
	jr z,2$
	ld hl,#hButtonEvents
	inc (hl)
	jp MenuShow

EndText:
	.ascii "[end]"
	.db 0
