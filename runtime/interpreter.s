; The bytecode interpreter: the handler pages a program runs on, one handler per opcode, and the
; colour models' tape crossings. The handlers every page shares are in handlers.inc, the pages of
; a simple loop's second and last rounds in loops.s. RunProgram (program.s) picks a page and sets
; up the registers.
;
; Register conventions while a program runs:
;   BC  tape cell pointer, always inside TAPE_START..TAPE_START+TAPE_SIZE-1 (on a colour model
;       0xC000..0xDFFF, with the cell's WRAM bank at 0xD000 selected: see TapeCarryColour)
;   DE  bytecode program counter (address in the bank window 0x4000..0x7FFF)
;   H   high byte of the handler page in use: the page is the interpreter's state (below)
;   L,A scratch; the dispatch overwrites both
; Nothing but the current cell is read or written by + - < > and their run forms. The serial
; and the frame interrupt may come between any two instructions; they keep every register.
;
; The slots. Dispatch is threaded: every handler ends with its own copy of DISPATCH
; (dispatch.inc), which fetches the next opcode and jumps to the page + 2 * opcode. An opcode's
; value is thus a place, not a numbering: its handler starts at 2 * value in the page, and twice
; the gap up to the next value is its slot. Doubling costs one M-cycle per instruction but
; doubles every slot, so that the hot handlers fit without a jump (see README.md for the cycle
; counts). The values in the compiler's opcode table (ZORV_OPCODE_ROWS, src/codegen/Bytecode.h)
; are spread to give each handler the slot its code needs: 8 to 10 bytes for > < + -, 22 and 34
; for the loops, 2 for output, input and the end, which jump to code further down the page.
; OP_LEFT_N stands apart from the other run forms, at the top, where the page had room for it.
; A new opcode needs free room in the page at 2 * its value (a value of at most 0x7F, past the
; code of the handler below it). The build stops when a handler outgrows its slot (HANDLER, in
; handlers.inc), the handlers outgrow the page, or an opcode has no handler (the page macros).
;
; The pages. A program whose code lies in one bank runs on the one-bank page, whose loop jumps
; take only the target address; one that spans banks on the banked page, whose loop jumps compare
; the target bank with hBank. When a banked `]` jumps back within the bank, the loop lies in that
; bank with every loop nested in it, so the program goes on on the within-bank page, a copy of the
; one-bank page, until a `]` leaves a loop there (then it may be back in a loop that spans banks).
; Above each of these pages lies its first-round page, where a loop's first round runs until it
; shows whether it is made of + - < > and their runs alone: how simple loops are found and done
; in one pass is at the head of loops.s.

	.module interpreter
	.include "hardware.inc"
	.include "memory.inc"
	.include "dispatch.inc"
	.include "handlers.inc"

	.globl ProgramOutput, KeyboardRead, ProgramEnd

; DE = the address of a loop instruction's target: jumps there, and selects the target's bank
; (at other_bank, A = bank) when it is not hBank. Goes on on page after: 30 M-cycles for a `]`
; jumping back on the banked page, the test included (43 into another bank).
	.macro JUMP_TO_TARGET_IN_BANK after, other_bank
	ld h,d
	ld l,e
	ld a,(hl+)
	ld d,a
	ld a,(hl+)
	ld e,a
	ldh a,(hBank)
	cp (hl)
	jr nz,other_bank
	ld h,#after
	DISPATCH
	.endm

; . and , : the cell goes to the serial ring and the console, or comes from the keyboard (end of
; input, carry set, leaves it as it was); the program goes on on page after.
	.macro OUTPUT_CELL label, after
label:
	ld a,(bc)
	call ProgramOutput
	ld h,#after
	DISPATCH
	.endm

	.macro INPUT_CELL label, after, ?Done
label:
	push bc
	push de
	call KeyboardRead
	pop de
	pop bc
	ld h,#after
	jr c,Done
	ld (bc),a
Done:
	DISPATCH
	.endm

; One page of the kind that runs a program, at high * 0x100: family says how its loop jumps
; find their target (FAMILY_ONE_BANK, FAMILY_BANKED, FAMILY_WITHIN_BANK), first whether it is the
; family's first-round page (its high byte one more than the family's page), colour whether its
; rare page crossings are the colour models'. The ?-arguments give each page its own labels.
FAMILY_ONE_BANK = 0
FAMILY_BANKED = 1
FAMILY_WITHIN_BANK = 2
	.macro HANDLER_PAGE high, family, first, colour, ?Base, ?Dispatch, ?LoopJump, ?LoopSkip, ?JumpBack, ?OtherBank, ?SelectBank, ?PageCarry, ?Wrap, ?PageBorrow, ?OutputCell, ?InputCell, ?EndProgram, ?SecondRound, ?BankedSkip
	.org (high) * 0x100
Base:
	HANDLERS_IN_PAGE = 0
	; The page a program goes on with when it leaves this one: the family's own page.
	.if first
	FAMILY_PAGE = high - 1
	.else
	FAMILY_PAGE = high
	.endif
	; Of the banked family, the within-bank page; of the within-bank family, the banked page.
	WITHIN_BANK_PAGE = FAMILY_PAGE + (HANDLER_PAGE_WITHIN_BANK - HANDLER_PAGE_BANKED)
	BANKED_PAGE = FAMILY_PAGE - (HANDLER_PAGE_WITHIN_BANK - HANDLER_PAGE_BANKED)

	STEP_RIGHT Base, PageCarry
	STEP_LEFT Base, PageBorrow, Dispatch
	ADD_ONE Base, Dispatch
	SUBTRACT_ONE Base

; [ : jump past the matching ] when the cell is zero, else step over the operands: 19 M-cycles
; into the loop on a family's page (with the change to its first-round page), 18 on that one.
	HANDLER Base, OP_LOOP_BEGIN
	ld a,(bc)
	or a
	.ifeq family - FAMILY_BANKED
	jr z,BankedSkip
	.else
	jr z,LoopJump
	.endif
	inc de
	inc de
	inc de
	.ifeq first
	inc h
	.endif
	DISPATCH
PageCarry:
	PAGE_CARRY colour, Wrap

; ] : jump back past the matching [ while the cell is nonzero, else step over the operands.
; The operands are target high, target low, target bank.
	HANDLER Base, OP_LOOP_END
	ld a,(bc)
	or a
	.if first
	; Leaving falls through: 19 M-cycles, as on the family's page, where the jump is.
	jr nz,SecondRound
	inc de
	inc de
	inc de
	dec h
	DISPATCH
LoopJump:
	; [ skipping a loop, and the last rounds of a loop whose start cell is 1 or 2 after its first.
	dec h
	JUMP_TO_TARGET
	.ifeq family - FAMILY_BANKED
BankedSkip:
	; The banked page's [ tests the cell again and skips.
	dec h
	jp (hl)
	.endif
	.else
	.ifeq family - FAMILY_BANKED
	; Leaving falls through (18 M-cycles); a jump back is rare here, as it goes on to the
	; within-bank page, and costs 30.
	jr nz,JumpBack
	inc de
	inc de
	inc de
	DISPATCH
BankedSkip:
	; [ skipping a loop: the target may lie in the next bank. 30 M-cycles.
	JUMP_TO_TARGET_IN_BANK FAMILY_PAGE, OtherBank
	.else
	jr z,LoopSkip
LoopJump:
	JUMP_TO_TARGET
LoopSkip:
	inc de
	inc de
	inc de
	.ifeq family - FAMILY_WITHIN_BANK
	; The loop left may have been the one within the bank, inside one that spans banks.
	ld h,#BANKED_PAGE
	.endif
	DISPATCH
	.endif
	.endif

	STEP_RIGHT_N Base, PageCarry

PageBorrow:
	PAGE_BORROW colour, Wrap

	ADD_N Base
	SUBTRACT_N Base

; Output and input are rare and long: their 2-byte slots jump to code further down the page.
	HANDLER Base, OP_OUTPUT
	jr OutputCell

	HANDLER Base, OP_INPUT
	jr InputCell

; [-] : 10 M-cycles (11 on a first-round page, which it leaves).
	HANDLER Base, OP_CLEAR
	xor a
	ld (bc),a
	.if first
	dec h
	.endif
	DISPATCH

; Bank switch: the program goes on at the start of the named bank. Within a loop that lies in
; one bank there is none; a first-round page leaves for its family's, which does the switch.
	HANDLER Base, OP_BANK_SWITCH
	.if first
	dec h
	jp (hl)
	.else
	.ifeq family - FAMILY_WITHIN_BANK
	ld h,#BANKED_PAGE
	jp (hl)
	.else
	ld a,(de)
	ld de,#BANK_WINDOW
; Takes A = bank, DE = address in it.
SelectBank:
	ld (rROMB),a
	ldh (hBank),a
	DISPATCH
	.endif
	.endif

	HANDLER Base, OP_END
	jr EndProgram

	STEP_LEFT_N Base, PageBorrow

	; Reached by a jr from the slot of ]: first in the page's tail.
	.if first
; A jump back ends a first round that was nothing but + - < > and their runs. With 1 or 2 in
; the start cell (as many rounds left if it counts down) the loop goes on the plain way, which
; costs less than finding out; else the second round runs on the second-round page, with below
; it on the stack: (this page, the start cell's value), on a colour model the WRAM bank, then
; the cell pointer. A banked loop whose body has no bank switch lies in one bank: the second
; round needs no test of banks.
SecondRound:
	cp #3
	jr c,LoopJump
	ld l,a
	push hl
	.if colour
	ldh a,(rSVBK)
	push af
	ld h,#HANDLER_PAGE_SECOND_ROUND + HANDLER_PAGES_COLOUR
	.else
	ld h,#HANDLER_PAGE_SECOND_ROUND
	.endif
	push bc
	JUMP_TO_TARGET
	.else
	.ifeq family - FAMILY_BANKED
; ] jumping back on the banked page: within the bank, the loop lies in it with every loop
; nested in it.
JumpBack:
	JUMP_TO_TARGET_IN_BANK WITHIN_BANK_PAGE, OtherBank
; A loop jump into another bank: HL points at the target bank, DE holds the target.
OtherBank:
	ld a,(hl)
	ld h,#FAMILY_PAGE
	jr SelectBank
	.endif
	.endif

	OUTPUT_CELL OutputCell, FAMILY_PAGE
	INPUT_CELL InputCell, FAMILY_PAGE

; The end screen takes over for good.
EndProgram:
	jp ProgramEnd

	PAGE_END Base
	.endm

; First-round pages lie one above their family's page, the colour pages at one distance from
; the others.
	CHECK_EQUAL HANDLER_PAGE_ONE_BANK_FIRST, ^/HANDLER_PAGE_ONE_BANK + 1/, Check_failed_a_first_round_page_lies_above_its_family
	CHECK_EQUAL HANDLER_PAGE_BANKED_FIRST, ^/HANDLER_PAGE_BANKED + 1/, Check_failed_a_first_round_page_lies_above_its_family
	CHECK_EQUAL HANDLER_PAGE_WITHIN_BANK_FIRST, ^/HANDLER_PAGE_WITHIN_BANK + 1/, Check_failed_a_first_round_page_lies_above_its_family

	.area HANDLERS (ABS)
	.irp colour, 0, 1
	HANDLER_PAGE ^/HANDLER_PAGE_ONE_BANK + colour * HANDLER_PAGES_COLOUR/, FAMILY_ONE_BANK, 0, colour
	HANDLER_PAGE ^/HANDLER_PAGE_ONE_BANK_FIRST + colour * HANDLER_PAGES_COLOUR/, FAMILY_ONE_BANK, 1, colour
	HANDLER_PAGE ^/HANDLER_PAGE_BANKED + colour * HANDLER_PAGES_COLOUR/, FAMILY_BANKED, 0, colour
	HANDLER_PAGE ^/HANDLER_PAGE_BANKED_FIRST + colour * HANDLER_PAGES_COLOUR/, FAMILY_BANKED, 1, colour
	HANDLER_PAGE ^/HANDLER_PAGE_WITHIN_BANK + colour * HANDLER_PAGES_COLOUR/, FAMILY_WITHIN_BANK, 0, colour
	HANDLER_PAGE ^/HANDLER_PAGE_WITHIN_BANK_FIRST + colour * HANDLER_PAGES_COLOUR/, FAMILY_WITHIN_BANK, 1, colour
	.endm

	.area _CODE

; The page crossings of the colour models' tape, from the handler pages of the colour models
; (they keep H, the page). The pointer stays in 0xC000..0xDFFF; SVBK selects the bank at the
; window 0xD000..0xDFFF, and is 1 while the pointer lies in bank 0 below it. So only a step out
; of the window's top or bottom page switches banks: past the top into the next bank (past bank
; 7 to cell 0), below the bottom into the bank before (from bank 1 into bank 0, no switch; below
; cell 0 into bank 7's last page).
; TapeCarryColour: C has carried out of page B. A step of > into the next page takes 21 M-cycles
; (14 on the DMG), 38 out of the window's top into the next bank, 41 past the last cell.
TapeCarryColour:
	inc b
	ld a,b
	cp #>(TAPE_WINDOW + 0x1000)
	jr z,1$
	DISPATCH
1$:	ld b,#>TAPE_WINDOW
	ldh a,(rSVBK)
	and #SVBK_BANK_MASK
	inc a
	cp #TAPE_WINDOW_LAST_BANK + 1
	jr nz,2$
	ld b,#>TAPE_START
	ld a,#1
2$:	ldh (rSVBK),a
	DISPATCH

; TapeBorrowColour: C has borrowed from page B. A step of < into the page below takes 27 M-cycles
; (21 on the DMG), 37 out of the window's bottom into the bank before, 33 from bank 1 into bank 0,
; 35 below cell 0.
TapeBorrowColour:
	dec b
	ld a,b
	cp #>TAPE_WINDOW - 1
	jr z,1$
	cp #>TAPE_START - 1
	jr z,2$
	DISPATCH
	; Below the window: from bank 1 into bank 0, else into the bank before.
1$:	ldh a,(rSVBK)
	and #SVBK_BANK_MASK
	dec a
	jr z,3$
	ldh (rSVBK),a
	ld b,#>(TAPE_WINDOW + 0xFFF)
3$:	DISPATCH
	; Below cell 0: the last cell of bank 7.
2$:	ld b,#>(TAPE_WINDOW + 0xFFF)
	ld a,#TAPE_WINDOW_LAST_BANK
	ldh (rSVBK),a
	DISPATCH
