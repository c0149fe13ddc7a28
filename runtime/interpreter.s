; The bytecode interpreter: a page of handlers, one per opcode, and the start and end of a
; program run.
;
; Register conventions while a program runs:
;   BC  tape cell pointer, always inside TAPE_START..TAPE_START+TAPE_SIZE-1
;   DE  bytecode program counter (address in the bank window 0x4000..0x7FFF)
;   H   HANDLER_PAGE_HIGH, never changed by a handler (restored after calls)
;   L,A scratch; the dispatch overwrites both
; Interrupts stay off; nothing but the current cell is read or written by + - < > and their
; run forms.
;
; Dispatch is threaded: every handler ends with its own copy of DISPATCH, which fetches the
; next opcode and jumps to HandlerPage + 2 * opcode. Doubling the opcode costs one M-cycle per
; instruction but doubles every slot, so that the hot handlers fit in their slot without a
; jump (see README.md for the cycle counts).

	.include "hardware.inc"
	.include "memory.inc"

	.globl RunProgram, ProgramEnd
	.globl ProgramOutput, KeyboardRead, ConsoleEndLine, ConsolePrint, ConsoleReset
	.globl LcdOff, LcdOn, ClearBgMap, WaitFrame, ReadJoypad, MenuShow, EntryRecord

; The bytecode: opcode values and what each does (operands follow the opcode byte).
OP_RIGHT       = 0x00   ; pointer += 1
OP_LEFT        = 0x04   ; pointer -= 1
OP_INC         = 0x08   ; cell += 1
OP_DEC         = 0x0D   ; cell -= 1
OP_LOOP_BEGIN  = 0x12   ; hi lo bank: if cell == 0 continue at hi:lo in bank
OP_LOOP_END    = 0x1D   ; hi lo bank: if cell != 0 continue at hi:lo in bank
OP_RIGHT_N     = 0x2E   ; n: pointer += n
OP_INC_N       = 0x36   ; n: cell += n
OP_DEC_N       = 0x3D   ; n: cell -= n
OP_OUTPUT      = 0x44   ; show the cell and send it on the serial port
OP_INPUT       = 0x45   ; read a key into the cell (end of input: cell unchanged)
OP_CLEAR       = 0x46   ; cell := 0
OP_BANK_SWITCH = 0x4C   ; bank: continue at 0x4000 in bank
OP_END         = 0x53   ; the program ends
OP_LEFT_N      = 0x54   ; n: pointer -= n
; Pointer moves wrap around the tape; cell arithmetic is modulo 256.

; 6 M-cycles plus one for the doubling; 5 bytes.
	.macro DISPATCH
	ld a,(de)
	inc de
	add a,a
	ld l,a
	jp (hl)
	.endm

; Starts the handler of opcode op at its place in the page; the build fails when the code
; before it has grown past that place.
	.macro HANDLER op
	.ifgt . - (HandlerPage + 2 * op)
	.error 1        ; the previous handler outgrew its slot
	.endif
	.ds (HandlerPage + 2 * op) - .
	.endm

	.area HANDLERS (ABS)
	.org HANDLER_PAGE_HIGH * 0x100
HandlerPage:

; > : 11 M-cycles. Past the last cell the high byte becomes 0xE0; clearing bit 5 wraps it
; to 0xC0, and no tape page has bit 5 set.
	HANDLER OP_RIGHT
	inc bc
WrapHighBit5:
	res 5,b
	DISPATCH

; < : 16 M-cycles. Below the first cell the high byte becomes 0xBF; setting bit 6 and then
; clearing bit 5 (shared with >) makes it 0xDF and leaves every tape page unchanged. The
; whole wrap and a dispatch would take 10 bytes of the 8-byte slot, hence the jump.
	HANDLER OP_LEFT
	dec bc
	set 6,b
	jr WrapHighBit5

; + and - : 12 M-cycles.
	HANDLER OP_INC
	ld a,(bc)
	inc a
	ld (bc),a
	DISPATCH

	HANDLER OP_DEC
	ld a,(bc)
	dec a
	ld (bc),a
	DISPATCH

; [ : jump past the matching ] when the cell is zero, else step over the operands.
	HANDLER OP_LOOP_BEGIN
	ld a,(bc)
	or a
	jr z,LoopJump
	inc de
	inc de
	inc de
	DISPATCH

; ] : jump back past the matching [ while the cell is nonzero (30 M-cycles; 19 to leave).
; The operands are target high, target low, target bank; the bank register is only
; written when the target lies in another bank than the current one.
	HANDLER OP_LOOP_END
	ld a,(bc)
	or a
	jr z,LoopSkip
LoopJump:
	ld h,d
	ld l,e
	ld a,(hl+)
	ld d,a
	ld a,(hl+)
	ld e,a
	ld l,(hl)
	ldh a,(hBank)
	cp l
	ld h,#HANDLER_PAGE_HIGH
	jr nz,LoopBankSwitch
	DISPATCH
LoopSkip:
	inc de
	inc de
	inc de
	DISPATCH

; >n : 15 M-cycles; a carry into the next page costs a jump more.
	HANDLER OP_RIGHT_N
	ld a,(de)
	inc de
	add a,c
	ld c,a
	jr c,RightNCarry
	DISPATCH

; +n and -n : 17 M-cycles.
	HANDLER OP_INC_N
	ld a,(de)
	inc de
	ld l,a
	ld a,(bc)
	add a,l
	ld (bc),a
	DISPATCH

	HANDLER OP_DEC_N
	ld a,(de)
	inc de
	ld l,a
	ld a,(bc)
	sub a,l
	ld (bc),a
	DISPATCH

; Output and input are rare and long: their 2-byte slots jump to code further down the page.
	HANDLER OP_OUTPUT
	jr OutputCell

	HANDLER OP_INPUT
	jr InputCell

; [-] : 10 M-cycles.
	HANDLER OP_CLEAR
	xor a
	ld (bc),a
	DISPATCH

; Bank switch: the program goes on at the start of the named bank.
	HANDLER OP_BANK_SWITCH
	ld a,(de)
	ld de,#BANK_WINDOW
; Takes A = bank, DE = address in it.
SelectBank:
	ld (rROMB),a
	ldh (hBank),a
	DISPATCH

	HANDLER OP_END
	jr EndProgram

; <n : 17 M-cycles; a borrow from the page below costs a jump more.
	HANDLER OP_LEFT_N
	ld a,(de)
	inc de
	ld l,a
	ld a,c
	sub a,l
	ld c,a
	jr c,LeftNBorrow
	DISPATCH

; A loop jump into another bank: L holds the bank, DE the target.
LoopBankSwitch:
	ld a,l
	jr SelectBank

; The rare page crossings of >n and <n, out of the way of the common path.
RightNCarry:
	inc b
	res 5,b
	DISPATCH

LeftNBorrow:
	dec b
	set 6,b
	res 5,b
	DISPATCH

OutputCell:
	ld a,(bc)
	push bc
	push de
	call ProgramOutput
	pop de
	pop bc
	ld h,#HANDLER_PAGE_HIGH
	DISPATCH

; End of input (carry set) leaves the cell as it was.
InputCell:
	push bc
	push de
	call KeyboardRead
	pop de
	pop bc
	ld h,#HANDLER_PAGE_HIGH
	jr c,1$
	ld (bc),a
1$:	DISPATCH

EndProgram:
	jp ProgramEnd

HandlerPageEnd:
	.ifgt HandlerPageEnd - (HandlerPage + 0x100)
	.error 1        ; the handlers no longer fit in one page
	.endif

	.area _CODE

; RunProgram: runs one program of the database with a fresh console and tape.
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
	call LcdOn
	call ClearTape
	pop hl
	call EntryRecord
	ld a,(hl+)
	ld d,a
	ld a,(hl+)
	ld e,a
	inc hl
	inc hl
	ld a,(hl)
	ldh (hBank),a
	; A ROM-only image has its one code bank always in view and no bank register to write.
	ld l,a
	ld a,(CARTRIDGE_TYPE)
	or a
	jr z,1$
	ld a,l
	ld (rROMB),a
1$:	ld a,#STATE_RUNNING
	ldh (hRuntimeState),a
	ld bc,#TAPE_START
	ld h,#HANDLER_PAGE_HIGH
	DISPATCH

; ClearTape: sets every tape cell to 0. Clobbers AF, HL.
ClearTape:
	ld hl,#TAPE_START
	xor a
1$:	ld (hl+),a
	ld (hl+),a
	ld (hl+),a
	ld (hl+),a
	; The tape ends at 0xE000, the first address with bit 5 of the high byte set.
	bit 5,h
	jr z,1$
	ret

; ProgramEnd: shows "[end]" on a line of its own, then waits for START or A to go back to
; the menu; with a single program it stays on this screen. Never returns.
ProgramEnd:
	ld sp,#STACK_TOP
	call ConsoleEndLine
	ld hl,#EndText
	call ConsolePrint
	ld a,#STATE_ENDED
	ldh (hRuntimeState),a
1$:	call WaitFrame
	call ReadJoypad
	ld b,a
	ldh a,(hEntryLastHigh)
	ld c,a
	ldh a,(hEntryLastLow)
	or c
	jr z,1$
	ld a,b
	and #PAD_START | PAD_A
	jr z,1$
	ld hl,#hButtonEvents
	inc (hl)
	jp MenuShow

EndText:
	.ascii "[end]"
	.db 0
